/*
 * Turns a component's calls into commands for one mixer voice. The settings and the seek position
 * live here, so they outlast an engine; Voice() claims a slot on first need and replays the
 * settings into it. Each start or seek takes a new generation, and the mixer's status reports
 * which generation it refers to, which tells a current answer from a stale one. Methods that
 * branch on the state call Refresh first, because a clip can run out between calls.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/MixerStatus.h"

namespace engine {

using audio::AudioCommand;
using audio::CommandType;

namespace {

// Generations are unique across all sources, so a voice slot handed from one source to the next
// never shows the new one the old one's "ended".
std::uint32_t NextGeneration() {
  static std::uint32_t generation = 0;
  // The first value is 1, since 0 stands in a source that has never started.
  return ++generation;
}

AudioCommand Command(CommandType type, double value = 0.0) {
  AudioCommand c{type};
  c.value = value;
  return c;
}

AudioCommand LoopCommand(bool loop) {
  AudioCommand c{CommandType::SetLoop};
  c.flag = loop;
  return c;
}

AudioCommand GroupCommand(int group) {
  AudioCommand c{CommandType::SetGroup};
  c.group = static_cast<std::int16_t>(group);
  return c;
}

}  // namespace

AudioSource::~AudioSource() {
  ReleaseVoice();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  ReleaseVoice();
}

// Runs from OnDestroy and again from the destructor; slot_ = -1 makes the second call skip the
// release. epoch_ is kept, so Voice() goes on answering -1 in this engine.
void AudioSource::ReleaseVoice() {
  if (slot_ >= 0 && epoch_ == AudioEngine::Epoch()) {
    AudioEngine::ReleaseVoice(slot_);
    AudioEngine::Retire(clip_);
  }
  slot_ = -1;
  state_ = State::Stopped;
}

int AudioSource::Voice() {
  if (epoch_ == AudioEngine::Epoch()) return slot_;
  epoch_ = AudioEngine::Epoch();
  slot_ = AudioEngine::AcquireVoice();
  state_ = State::Stopped;
  if (slot_ < 0) return slot_;
  AudioCommand clip{CommandType::SetClip};
  clip.clip = clip_.get();
  SendToVoice(clip);
  SendToVoice(Command(CommandType::SetVolume, volume_));
  SendToVoice(Command(CommandType::SetRate, pitch_));
  SendToVoice(LoopCommand(loop_));
  // The group's Slot() runs before the send, so a group new to this engine is attached before the
  // voice is routed to it.
  SendToVoice(GroupCommand(group_ ? group_->Slot() : -1));
  return slot_;
}

void AudioSource::SendToVoice(AudioCommand command) {
  if (slot_ < 0 || epoch_ != AudioEngine::Epoch()) return;
  command.slot = static_cast<std::int16_t>(slot_);
  AudioEngine::Send(command);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  Refresh();
  AudioClipPtr old = std::exchange(clip_, std::move(clip));
  state_ = State::Stopped;
  seekFrames_ = 0.0;
  if (Voice() < 0) return;
  AudioCommand c{CommandType::SetClip};
  c.clip = clip_.get();
  SendToVoice(c);
  // Retired after the new SetClip is queued: until the mixer applies that command, its voice still
  // points at the old clip.
  AudioEngine::Retire(std::move(old));
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::max(0.0f, volume);
  SendToVoice(Command(CommandType::SetVolume, volume_));
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::max(0.0f, pitch);
  SendToVoice(Command(CommandType::SetRate, pitch_));
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  SendToVoice(LoopCommand(loop));
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
  group_ = std::move(group);
  if (slot_ >= 0 && epoch_ == AudioEngine::Epoch()) SendToVoice(GroupCommand(group_ ? group_->Slot() : -1));
}

void AudioSource::Play() {
  StartVoice(0);
}

void AudioSource::PlayDelayed(double delaySeconds) {
  // At 48 kHz a delay of 0.25 s becomes 12000 frames; a negative delay becomes 0.
  StartVoice(std::max<std::int64_t>(0, std::llround(delaySeconds * audio::kOutputRate)));
}

void AudioSource::StartVoice(std::int64_t delayFrames) {
  if (!clip_) return;
  const int slot = Voice();  // first: claiming a voice in a new engine resets the state
  state_ = State::Playing;
  generation_ = NextGeneration();
  if (slot < 0) return;
  AudioCommand c{CommandType::Play};
  c.generation = generation_;
  c.value = seekFrames_;
  c.frames = delayFrames;
  SendToVoice(c);
}

void AudioSource::Pause() {
  Refresh();
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  SendToVoice(Command(CommandType::Pause));
}

void AudioSource::UnPause() {
  Refresh();
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  SendToVoice(Command(CommandType::UnPause));
}

void AudioSource::Stop() {
  Refresh();
  if (state_ == State::Stopped) return;
  state_ = State::Stopped;
  SendToVoice(Command(CommandType::Stop));
}

void AudioSource::Refresh() const {
  if (epoch_ != AudioEngine::Epoch()) state_ = State::Stopped;  // the engine it played in is gone
  if (state_ != State::Playing || slot_ < 0) return;
  // An end from before the latest Play or Seek carries an older generation and is ignored.
  if (AudioEngine::Status(slot_).endedGeneration.load(std::memory_order_acquire) == generation_)
    state_ = State::Stopped;
}

bool AudioSource::isPlaying() const {
  Refresh();
  return state_ == State::Playing;
}

double AudioSource::time() const {
  Refresh();
  if (!clip_) return 0.0;
  double frames = seekFrames_;
  if (state_ != State::Stopped && slot_ >= 0 && epoch_ == AudioEngine::Epoch()) {
    const audio::VoiceStatus& status = AudioEngine::Status(slot_);
    // Until the mixer publishes this generation, its position belongs to an earlier start, so the
    // seek position is reported. The mixer stores the position before the generation, so a match
    // means the position is at least as new.
    if (status.generation.load(std::memory_order_acquire) == generation_)
      frames = status.position.load(std::memory_order_relaxed);
  }
  return std::min(frames, static_cast<double>(clip_->samples())) / clip_->frequency();
}

void AudioSource::SetTime(double seconds) {
  Refresh();
  if (!clip_) return;
  // 1.5 s into a 44100 Hz clip gives frame 66150.
  seekFrames_ = std::clamp(seconds, 0.0, clip_->length()) * clip_->frequency();
  if (state_ == State::Stopped || Voice() < 0) return;
  // A new generation keeps an end reached just before the seek from stopping the source after it.
  generation_ = NextGeneration();
  AudioCommand c{CommandType::Seek};
  c.generation = generation_;
  c.value = seekFrames_;
  SendToVoice(c);
}

}  // namespace engine
