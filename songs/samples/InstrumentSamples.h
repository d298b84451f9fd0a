#pragma once
// The instrument samples the session services have loaded (one clip per piano key from 21 to 108),
// as the note sound player asks for them. The session services (GameServices) install themselves in
// `current`; while none is installed, or none is loaded, the player uses the built-in piano.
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
};

}  // namespace game
