#pragma once
// One message from the main thread to the mixer. Plain data, copied through the command ring.
#include <cstdint>

namespace engine {
class AudioClip;
}

namespace engine::audio {

class PitchShifter;
class Reverb;

enum class CommandType : std::uint8_t {
  SetClip,    // clip (stops the voice)
  SetVolume,  // value
  SetRate,    // value: speed and pitch together
  SetLoop,    // flag
  SetGroup,   // group (-1: straight to the master bus)
  Play,       // generation, value: start position in clip frames, frames: delay in output frames
  Pause,
  UnPause,
  Stop,
  Seek,            // generation, value: position in clip frames
  Release,         // the source is gone; the slot becomes free
  AttachGroup,     // group, shifter or reverb (both null: the group is gone)
  SetGroupPitch,   // group, value: 1.0 = unchanged
  SetGroupReverb,  // group, frames: the ReverbPreset, value: the wet/dry level
};

struct AudioCommand {
  CommandType type;
  std::int16_t slot = -1;
  std::int16_t group = -1;
  bool flag = false;
  std::uint32_t generation = 0;
  const AudioClip* clip = nullptr;
  PitchShifter* shifter = nullptr;
  Reverb* reverb = nullptr;
  double value = 0.0;
  std::int64_t frames = 0;
  std::uint64_t sequence = 0;  // stamped by the engine when sent
};

}  // namespace engine::audio
