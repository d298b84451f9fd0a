#pragma once
// The developer tools' scene "TempoPitch": one of the built-in backing tracks, looping, with a
// tempo (the source's rate, 0.5 to 2.0) and a pitch (0.5 to 2.0) of its own; the pitch shifter
// ("MyPitch") takes pitch / tempo, so the tempo leaves the pitch where the pitch slider says. The
// readout shows what the stretch costs: the time in the pitch shifter per buffer as a share of the
// buffer's duration, the latest and the highest of the last second. Back (the button or Escape)
// returns to the screen it came from.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/ui/ScreenBase.h"

namespace engine {
class AudioMixerGroup;
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace game {

class SongDataModel;
class ValueSlider;

class TempoPitchScreen : public engine::ScreenBase {
 public:
  static constexpr float kLowest = 0.5f;
  static constexpr float kHighest = 2.0f;
  static constexpr float kReadoutSeconds = 1.0f;  // the highest cost shown is of this long

  engine::AudioSource* track = nullptr;
  ValueSlider* tempo = nullptr;
  ValueSlider* pitch = nullptr;
  engine::Text* tempoLabel = nullptr;
  engine::Text* pitchLabel = nullptr;
  engine::Text* trackStatus = nullptr;
  engine::Text* costLabel = nullptr;
  std::vector<const SongDataModel*> songs;   // the chooser's rows
  std::vector<engine::Button*> songButtons;  // in the same order

  // The catalogue's songs whose backing track the game carries (or has kept): they play offline.
  static std::vector<const SongDataModel*> BuiltInTracks();

  // Loads and loops the song's backing track at the current tempo and pitch.
  void Choose(std::size_t index);
  void Apply();
  void Back();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnKeyBack() override;

 private:
  void Play(std::size_t index, engine::AudioClipPtr clip);
  void ShowChosen();

  std::shared_ptr<engine::AudioMixerGroup> group_;
  std::size_t chosen_ = static_cast<std::size_t>(-1);
  float highest_ = 0.0f;
  float highestSince_ = 0.0f;
  float shownHighest_ = 0.0f;
};

}  // namespace game
