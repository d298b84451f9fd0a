#pragma once
// The instrument samples the session services have loaded (one clip per piano key from 21 to 108),
// as the note sound player asks for them. The session services (GameServices) install themselves in
// `current`; while none is installed, or none is loaded, the player uses the built-in piano.
#include <cstddef>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace game {

class InstrumentSamples {
 public:
  virtual ~InstrumentSamples() = default;
  // How many samples are loaded (`soundFonts`' length).
  virtual int SoundFontCount() const = 0;
  // The clip for a key from 21 to 108 (index key - 21) when the list holds it, else null.
  virtual engine::AudioClipPtr GetSoundFont(int pitch) const = 0;

  static inline InstrumentSamples* current = nullptr;

  static constexpr int kLowestKey = 21;
  static constexpr int kHighestKey = 108;
  // Entry pitch - 21 of a list of clips for the keys 21 to 108; null outside those keys or the list.
  static engine::AudioClipPtr ClipOfKey(const std::vector<engine::AudioClipPtr>& clips, int pitch) {
    if (pitch < kLowestKey || pitch > kHighestKey) return nullptr;
    const auto index = static_cast<std::size_t>(pitch - kLowestKey);
    return index < clips.size() ? clips[index] : nullptr;
  }
};

}  // namespace game
