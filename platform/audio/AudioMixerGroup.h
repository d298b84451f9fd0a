#pragma once
// A mixer group: the sources routed to it sum into its bus, which passes through a pitch shifter
// before the master bus. The shifter's pitch is an exposed parameter under the name the game gives
// it (1.0 = unchanged). Shared by the sources that route to it; main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

namespace audio {
class PitchShifter;
}

class AudioMixerGroup {
 public:
  static std::shared_ptr<AudioMixerGroup> CreatePitchShift(std::string name, std::string pitchParameter);
  ~AudioMixerGroup();
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& name() const { return name_; }
  // Sets an exposed parameter; false, changing nothing, when the group has no such parameter.
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;

 private:
  friend class AudioSource;
  AudioMixerGroup(std::string name, std::string pitchParameter);
  // The mixer's index of this group, attached on first use in each open engine; -1 when closed.
  int Slot();

  std::string name_;
  std::string pitchParameter_;
  float pitch_ = 1.0f;
  int slot_ = -1;
  std::uint32_t epoch_ = 0;
  std::shared_ptr<audio::PitchShifter> shifter_;
};

}  // namespace engine
