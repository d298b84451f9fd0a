#pragma once
// The developer tools' two audio test scenes, "TapSounds" and "TempoPitch".
namespace game {

class AudioTestScenes {
 public:
  // Registers both under their scene names.
  static void Register();
};

}  // namespace game
