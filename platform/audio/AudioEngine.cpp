/*
 * Holds the one engine state of the process and connects the main thread to the mixer through two
 * rings: commands go out stamped with rising sequence numbers, and recorded samples come back.
 * Whoever pulls audio, be it the offline frame hook, the SDL device or an outside caller, ends up
 * in the mixer's Render. What the mixer may still read is parked by Retire and freed by Update
 * once the mixer reports the matching sequence number. Voices and groups are slots handed out from
 * free lists that Open refills.
 */
#include "platform/audio/AudioEngine.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SincKernel.h"
#include "platform/audio/SpscRing.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

using audio::AudioCommand;

// 4096 commands: a frame of a busy song sends a few dozen; the mixer drains them every buffer.
constexpr std::size_t kCommandCapacity = 4096;
// About 5 s of stereo audio: the main thread writes the recording out every frame.
constexpr std::size_t kRecordCapacity = std::size_t{1} << 19;

// The mixer is built on both rings, the status and recordingOn, so they are declared before it
// and, as members are destroyed in reverse order, outlive it.
struct EngineState {
  AudioEngineOptions options;
  int grantedFrames = audio::kDefaultBufferFrames;
  std::unique_ptr<audio::SpscRing<AudioCommand>> commands;
  std::unique_ptr<audio::SpscRing<float>> recordRing;
  std::atomic<bool> recordingOn{false};
  std::unique_ptr<audio::MixerStatus> status;
  std::unique_ptr<audio::Mixer> mixer;
  audio::SdlAudioDevice device;
  audio::WavWriter recorder;
  std::vector<float> scratch;  // main thread: offline renders and draining the recording
  Subscription frameHook;
  double openedAt = 0.0;  // Time::unscaledTime when the offline timeline began
  std::uint32_t epoch = 0;
  std::uint64_t nextSequence = 1;
  std::vector<std::pair<std::uint64_t, std::shared_ptr<const void>>> retired;
  std::vector<int> freeVoices;
  std::vector<int> freeGroups;
  bool open = false;
  bool overflowReported = false;
};

EngineState& State() {
  static EngineState state;
  return state;
}

// Pops up to 8192 floats (4096 stereo frames) at a time until the ring is empty; with no file open
// they are thrown away. The size is set on each call because offline rendering shares the buffer.
void DrainRecording(EngineState& s) {
  s.scratch.resize(8192);
  while (std::size_t n = s.recordRing->PopAll(s.scratch))
    if (s.recorder.IsOpen()) s.recorder.Append({s.scratch.data(), n});
}

void RenderOfflineFrame() {
  EngineState& s = State();
  // The timeline follows the frame loop's real time: 800 frames for every 1/60 s.
  const auto target =
      static_cast<std::int64_t>(std::llround((Time::unscaledTime - s.openedAt) * audio::kOutputRate));
  // Taking the difference from an absolute target keeps rounding from building up: at 144 frames a
  // second the renders are 333, 334 and 333 frames, 1000 in all.
  const std::int64_t frames = target - s.status->renderedFrames.load(std::memory_order_relaxed);
  if (frames <= 0) return;
  s.scratch.resize(static_cast<std::size_t>(frames) * audio::kOutputChannels);
  s.mixer->Render(s.scratch.data(), static_cast<int>(frames));
}

}  // namespace

bool AudioEngine::Open(const AudioEngineOptions& options) {
  Close();
  EngineState& s = State();
  audio::SincKernel::Instance();  // build the tables here, not on the audio thread
  s.options = options;
  s.grantedFrames = options.bufferFrames;
  s.commands = std::make_unique<audio::SpscRing<AudioCommand>>(kCommandCapacity);
  s.recordRing = std::make_unique<audio::SpscRing<float>>(kRecordCapacity);
  s.status = std::make_unique<audio::MixerStatus>();
  s.mixer = std::make_unique<audio::Mixer>(*s.commands, *s.status, *s.recordRing, s.recordingOn);
  s.freeVoices.clear();
  // Pushed from the highest down, so that back() gives out slot 0 first.
  for (int i = audio::kMaxVoices - 1; i >= 0; --i) s.freeVoices.push_back(i);
  s.freeGroups.clear();
  for (int i = audio::kMaxGroups - 1; i >= 0; --i) s.freeGroups.push_back(i);
  s.openedAt = Time::unscaledTime;
  ++s.epoch;
  // Set before the device is tried, because Close does nothing on a closed engine and a failed
  // device must still be torn down below.
  s.open = true;
  s.overflowReported = false;
  if (options.output == AudioOutput::Device) {
    std::string error;
    // The device may call Render from its own thread as soon as it opens, so the mixer has to
    // exist by now.
    if (!s.device.Open(options.bufferFrames, &AudioEngine::Render, error)) {
      Log::Error("audio: no sound device: " + error);
      Close();
      return false;
    }
    s.grantedFrames = s.device.grantedFrames();
  }
  s.frameHook = Engine::AddHook(FramePhase::EndFrame, [] {
    if (State().options.output == AudioOutput::Offline) RenderOfflineFrame();
    Update();
  });
  return true;
}

// The order matters: the device closes first so that its thread stops pulling from the mixer, then
// the recording is drained while its ring and the status still exist, and the mixer goes before
// the rings it uses.
void AudioEngine::Close() {
  EngineState& s = State();
  if (!s.open) return;
  s.frameHook.Reset();
  s.device.Close();
  StopRecording();
  s.mixer.reset();
  s.status.reset();
  s.commands.reset();
  s.recordRing.reset();
  s.retired.clear();  // the mixer is gone: nothing reads them any more
  s.open = false;
}

bool AudioEngine::IsOpen() {
  return State().open;
}
AudioOutput AudioEngine::output() {
  return State().options.output;
}
int AudioEngine::BufferFrames() {
  return State().grantedFrames;
}

std::int64_t AudioEngine::RenderedFrames() {
  const EngineState& s = State();
  return s.open ? s.status->renderedFrames.load(std::memory_order_acquire) : 0;
}

double AudioEngine::ClockSeconds() {
  return audio::FramesToSeconds(RenderedFrames());
}

void AudioEngine::Render(float* out, int frames) {
  State().mixer->Render(out, frames);
}

bool AudioEngine::StartRecording(const std::string& path) {
  EngineState& s = State();
  if (!s.open) {
    Log::Error("audio: cannot record to " + path + ": the audio engine is not open");
    return false;
  }
  StopRecording();
  if (!s.recorder.Open(path, audio::kOutputRate, audio::kOutputChannels)) {
    Log::Error("audio: " + s.recorder.error());
    return false;
  }
  s.recordingOn.store(true, std::memory_order_relaxed);
  return true;
}

bool AudioEngine::StopRecording() {
  EngineState& s = State();
  if (!s.recorder.IsOpen()) return true;
  // The flag goes down first, then the samples waiting in the ring are written before the file
  // closes.
  s.recordingOn.store(false, std::memory_order_relaxed);
  DrainRecording(s);
  if (const auto dropped = s.status->droppedRecordFrames.load(); dropped > 0)
    Log::Error("audio: the recording lost " + std::to_string(dropped) + " frames");
  if (!s.recorder.Close()) {
    Log::Error("audio: " + s.recorder.error());
    return false;
  }
  return true;
}

void AudioEngine::Update() {
  EngineState& s = State();
  if (!s.open) return;
  const std::uint64_t safe = s.status->safeSequence.load(std::memory_order_acquire);
  std::erase_if(s.retired, [safe](const auto& entry) { return entry.first <= safe; });
  DrainRecording(s);
}

// The first Open makes it 1; 0 stands for a closed engine.
std::uint32_t AudioEngine::Epoch() {
  return State().open ? State().epoch : 0;
}

int AudioEngine::AcquireVoice() {
  EngineState& s = State();
  if (!s.open || s.freeVoices.empty()) {
    if (s.open) Log::Error("audio: every voice is taken");
    return -1;
  }
  const int slot = s.freeVoices.back();
  s.freeVoices.pop_back();
  return slot;
}

void AudioEngine::ReleaseVoice(int slot) {
  EngineState& s = State();
  if (!s.open || slot < 0) return;
  AudioCommand c{audio::CommandType::Release};
  c.slot = static_cast<std::int16_t>(slot);
  // Release is queued before the slot is free again, so commands of its next owner come after it
  // in the ring.
  Send(c);
  s.freeVoices.push_back(slot);
}

int AudioEngine::AcquireGroup() {
  EngineState& s = State();
  if (!s.open || s.freeGroups.empty()) {
    if (s.open) Log::Error("audio: every mixer group is taken");
    return -1;
  }
  const int group = s.freeGroups.back();
  s.freeGroups.pop_back();
  return group;
}

void AudioEngine::ReleaseGroup(int group) {
  EngineState& s = State();
  if (!s.open || group < 0) return;
  // Shifter and reverb keep their null defaults, which tells the mixer that the group is gone.
  AudioCommand c{audio::CommandType::AttachGroup};
  c.group = static_cast<std::int16_t>(group);
  Send(c);
  s.freeGroups.push_back(group);
}

void AudioEngine::Send(AudioCommand command) {
  EngineState& s = State();
  if (!s.open) return;
  command.sequence = s.nextSequence++;
  if (!s.commands->Push(command) && !s.overflowReported) {
    s.overflowReported = true;  // once: the device has stopped taking buffers
    Log::Error("audio: the mixer's command queue is full; commands are lost");
  }
}

void AudioEngine::Retire(std::shared_ptr<const void> object) {
  EngineState& s = State();
  if (!s.open || !object) return;
  // Tagged with the number of the last command sent: after 41 commands the object stays until
  // safeSequence reaches 41. The command that takes it out of use must therefore be sent before
  // Retire is called.
  s.retired.emplace_back(s.nextSequence - 1, std::move(object));
}

// Call only while the engine is open and with a slot from AcquireVoice: the status exists only
// between Open and Close.
const audio::VoiceStatus& AudioEngine::Status(int slot) {
  return State().status->voices[slot];
}

audio::GroupStatus* AudioEngine::GroupStatusOf(int group) {
  EngineState& s = State();
  return s.open && group >= 0 && group < audio::kMaxGroups ? &s.status->groups[group] : nullptr;
}

}  // namespace engine
