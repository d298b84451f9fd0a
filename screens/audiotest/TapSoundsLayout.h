#pragma once
// Builds the scene "TapSounds" into the active scene: back and title, the four reverb presets
// ("Presets/none" ... "Presets/plate"), the wet/dry row ("Mix"), the note bus meter and the
// keyboard ("Keyboard/Content/Key21" ... "Key108"), which scrolls sideways and opens at middle C.
namespace game {

class TapSoundsLayout {
 public:
  static void Build();
};

}  // namespace game
