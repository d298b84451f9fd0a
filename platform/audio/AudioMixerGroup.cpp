#include "platform/audio/AudioMixerGroup.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/PitchShifter.h"

namespace engine {

using audio::AudioCommand;
using audio::CommandType;

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::CreatePitchShift(std::string name,
                                                                   std::string pitchParameter) {
  return std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), std::move(pitchParameter)));
}

AudioMixerGroup::AudioMixerGroup(std::string name, std::string pitchParameter)
    : name_(std::move(name)), pitchParameter_(std::move(pitchParameter)) {}

AudioMixerGroup::~AudioMixerGroup() {
  if (slot_ < 0 || epoch_ != AudioEngine::Epoch()) return;
  AudioEngine::ReleaseGroup(slot_);
  AudioEngine::Retire(shifter_);
}

int AudioMixerGroup::Slot() {
  if (epoch_ == AudioEngine::Epoch()) return slot_;
  epoch_ = AudioEngine::Epoch();
  slot_ = AudioEngine::AcquireGroup();
  if (slot_ < 0) return slot_;
  shifter_ = std::make_shared<audio::PitchShifter>();  // built here: the audio thread never allocates
  AudioCommand attach{CommandType::AttachGroup};
  attach.group = static_cast<std::int16_t>(slot_);
  attach.shifter = shifter_.get();
  AudioEngine::Send(attach);
  AudioCommand pitch{CommandType::SetGroupPitch};
  pitch.group = static_cast<std::int16_t>(slot_);
  pitch.value = pitch_;
  AudioEngine::Send(pitch);
  return slot_;
}

bool AudioMixerGroup::SetFloat(std::string_view parameter, float value) {
  if (parameter != pitchParameter_) return false;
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
  if (parameter != pitchParameter_) return false;
  value = pitch_;
  return true;
}

}  // namespace engine
