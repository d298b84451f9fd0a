#pragma once
// The developer tools' scene "TapSounds": an 88-key keyboard that sounds the current instrument
// through the note player of the play scene, reverb presets and a wet/dry level set on the note
// bus, and the bus's level meter. Back (the button or Escape) returns to the screen it came from.
#include <array>

#include "platform/audio/Reverb.h"
#include "platform/ui/ScreenBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class SoundFontPlayer;
class ValueSlider;

class TapSoundsScreen : public engine::ScreenBase {
 public:
  static constexpr float kKeyVolume = 0.8f;  // a firm touch: velocity 93 of 127
  static constexpr std::array<engine::audio::ReverbPreset, 4> kPresets = {
      engine::audio::ReverbPreset::None, engine::audio::ReverbPreset::Room, engine::audio::ReverbPreset::Hall,
      engine::audio::ReverbPreset::Plate};

  SoundFontPlayer* player = nullptr;
  ValueSlider* mix = nullptr;
  engine::Text* mixLabel = nullptr;
  std::array<engine::Button*, kPresets.size()> presetButtons{};

  // Takes the preset with its own wet/dry level ("none" keeps the slider where it is).
  void ChoosePreset(engine::audio::ReverbPreset preset);
  void SetMix(float mix);
  void PlayKey(int key);
  void Back();

  void OnEnable() override;
  void Start() override;
  void OnKeyBack() override;

 private:
  void ShowSettings();
};

}  // namespace game
