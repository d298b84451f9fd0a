#pragma once
// A mixer group: the sources routed to it sum into its bus, which passes through the group's effect
// before the master bus. A pitch-shift group exposes its shifter's pitch as a parameter under the
// name the game gives it (1.0 = unchanged); a reverb group takes a preset and a wet/dry level (none
// at first: its sources sound exactly as if they had no group). Shared by the sources that route
// to it; main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/Reverb.h"

namespace engine {

namespace audio {
class PitchShifter;
}

// What a group sent to the master bus: the highest magnitude since the last reading and the RMS
// over about the last 300 ms (1.0 = full scale).
struct BusLevel {
  float peak = 0.0f;
  float rms = 0.0f;
};

class AudioMixerGroup {
 public:
  static std::shared_ptr<AudioMixerGroup> CreatePitchShift(std::string name, std::string pitchParameter);
  static std::shared_ptr<AudioMixerGroup> CreateReverb(std::string name);
  ~AudioMixerGroup();
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& name() const { return name_; }
  // Sets an exposed parameter; false, changing nothing, when the group has no such parameter.
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;

  // A reverb group's preset and wet/dry level (0 to 1, clamped); false, changing nothing, on a
  // group without a reverb.
  bool SetReverb(audio::ReverbPreset preset, float mix);
  audio::ReverbPreset reverbPreset() const { return preset_; }
  float reverbMix() const { return mix_; }

  // A reverb group's level; takes the peak, so the next reading starts from 0. Zero while the
  // engine is closed or the group has not played.
  BusLevel TakeLevel();
  // A pitch-shift group's time in its shifter during the last buffer, as a share of the buffer.
  float ShifterLoad();

 private:
  friend class AudioSource;
  enum class Kind { PitchShift, Reverb };
  AudioMixerGroup(std::string name, Kind kind, std::string pitchParameter);
  // The mixer's index of this group, attached on first use in each open engine; -1 when closed.
  int Slot();
  void SendReverb(int slot) const;

  std::string name_;
  Kind kind_;
  std::string pitchParameter_;
  float pitch_ = 1.0f;
  audio::ReverbPreset preset_ = audio::ReverbPreset::None;
  float mix_ = 0.0f;
  int slot_ = -1;
  std::uint32_t epoch_ = 0;
  std::shared_ptr<audio::PitchShifter> shifter_;
  std::shared_ptr<audio::Reverb> reverb_;
};

}  // namespace engine
