/*
 * Keeps a group's settings on the main thread and passes them to the mixer as commands. Pitch,
 * preset and mix live here, so a group can be set up before an engine is open; Slot() claims a
 * mixer index in the open engine, attaches the effect and sends those settings. An epoch_ that
 * differs from the engine's marks slot_ as belonging to an earlier engine. Levels come back the
 * other way, through status atomics that the mixer writes.
 */
#include "platform/audio/AudioMixerGroup.h"

#include <algorithm>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/MixerStatus.h"
#include "platform/audio/PitchShifter.h"

namespace engine {

using audio::AudioCommand;
using audio::CommandType;

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::CreatePitchShift(std::string name,
                                                                   std::string pitchParameter) {
  return std::shared_ptr<AudioMixerGroup>(
      new AudioMixerGroup(std::move(name), Kind::PitchShift, std::move(pitchParameter)));
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::CreateReverb(std::string name) {
  return std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), Kind::Reverb, ""));
}

AudioMixerGroup::AudioMixerGroup(std::string name, Kind kind, std::string pitchParameter)
    : name_(std::move(name)), kind_(kind), pitchParameter_(std::move(pitchParameter)) {}

AudioMixerGroup::~AudioMixerGroup() {
  // A later engine may have given this index to another group, so it is released only while the
  // epoch still matches.
  if (slot_ < 0 || epoch_ != AudioEngine::Epoch()) return;
  AudioEngine::ReleaseGroup(slot_);
  // The mixer works through raw pointers to these effects, so they go to Retire instead of simply
  // dying with the group.
  AudioEngine::Retire(shifter_);
  AudioEngine::Retire(reverb_);
}

int AudioMixerGroup::Slot() {
  if (epoch_ == AudioEngine::Epoch()) return slot_;
  // Stored before the claim, so a failed claim is remembered as -1 and not tried again until the
  // epoch changes.
  epoch_ = AudioEngine::Epoch();
  slot_ = AudioEngine::AcquireGroup();
  if (slot_ < 0) return slot_;
  // Built here: the audio thread never allocates.
  AudioCommand attach{CommandType::AttachGroup};
  attach.group = static_cast<std::int16_t>(slot_);
  if (kind_ == Kind::PitchShift) {
    shifter_ = std::make_shared<audio::PitchShifter>();
    attach.shifter = shifter_.get();
  } else {
    reverb_ = std::make_shared<audio::Reverb>();
    attach.reverb = reverb_.get();
  }
  // The attach has to go ahead of the settings: the mixer ignores a pitch or reverb command for a
  // group with no effect.
  AudioEngine::Send(attach);
  if (kind_ == Kind::Reverb) {
    SendReverb(slot_);
    return slot_;
  }
  AudioCommand pitch{CommandType::SetGroupPitch};
  pitch.group = static_cast<std::int16_t>(slot_);
  pitch.value = pitch_;
  AudioEngine::Send(pitch);
  return slot_;
}

void AudioMixerGroup::SendReverb(int slot) const {
  AudioCommand c{CommandType::SetGroupReverb};
  c.group = static_cast<std::int16_t>(slot);
  // The preset travels as a number in the frames field; Mixer::Apply casts it back.
  c.frames = static_cast<std::int64_t>(preset_);
  c.value = mix_;
  AudioEngine::Send(c);
}

bool AudioMixerGroup::SetFloat(std::string_view parameter, float value) {
  if (kind_ != Kind::PitchShift || parameter != pitchParameter_) return false;
  pitch_ = value;
  if (const int slot = Slot(); slot >= 0) {
    AudioCommand c{CommandType::SetGroupPitch};
    c.group = static_cast<std::int16_t>(slot);
    c.value = value;
    AudioEngine::Send(c);
  }
  return true;
}

bool AudioMixerGroup::GetFloat(std::string_view parameter, float& value) const {
  if (kind_ != Kind::PitchShift || parameter != pitchParameter_) return false;
  value = pitch_;
  return true;
}

bool AudioMixerGroup::SetReverb(audio::ReverbPreset preset, float mix) {
  if (kind_ != Kind::Reverb) return false;
  preset_ = preset;
  mix_ = std::clamp(mix, 0.0f, 1.0f);
  // A fresh engine's slot is attached with the current settings already.
  const bool attached = epoch_ == AudioEngine::Epoch();
  // Slot() updates epoch_, so attached had to be read before this call.
  if (const int slot = Slot(); slot >= 0 && attached) SendReverb(slot);
  return true;
}

BusLevel AudioMixerGroup::TakeLevel() {
  audio::GroupStatus* status = epoch_ == AudioEngine::Epoch() ? AudioEngine::GroupStatusOf(slot_) : nullptr;
  if (!status) return {};
  return {status->peak.exchange(0.0f, std::memory_order_relaxed),
          status->rms.load(std::memory_order_relaxed)};
}

float AudioMixerGroup::ShifterLoad() {
  const audio::GroupStatus* status =
      epoch_ == AudioEngine::Epoch() ? AudioEngine::GroupStatusOf(slot_) : nullptr;
  return status ? status->shifterLoad.load(std::memory_order_relaxed) : 0.0f;
}

}  // namespace engine
