#pragma once
// The screen "Calibration": measures the player's audio and visual latency. A steady click at 100 BPM
// plays with a tile falling onto a line on every beat; the player taps along 16 times, and the mean
// of the last 12 errors becomes the audio offset. A second pass with the click muted (the tile only)
// measures the display: its mean less the audio offset is the visual offset, the display's lag beyond
// the sound's. Each figure is stored (settings store) as soon as its pass ends; both show, move by
// +-1 ms buttons, and "Reset" sets both to 0. The back key and "Back" go home.
#include <array>
#include <memory>
#include <string>

#include "gameplay/timing/TimingOffsets.h"
#include "platform/core/Object.h"
#include "platform/ui/ScreenBase.h"
#include "screens/calibration/CalibrationPass.h"

namespace engine {
class AudioSource;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CalibrationScreen : public engine::ScreenBase {
 public:
  static constexpr const char* kSceneName = "Calibration";
  static constexpr double kLeadInSeconds = 2 * CalibrationPass::kBeatSeconds;  // two beats to find it
  static constexpr double kClickLeadSeconds = 0.1;  // a click is handed to the mixer this early
  static constexpr float kTileSpeed = 700.0f;       // canvas units per second
  static constexpr float kLineFromBottom = 150.0f;  // the line's height in the lane
  static constexpr int kTiles = 3;

  enum class Phase { Idle, Audio, Visual };

  engine::Text* instruction = nullptr;
  engine::Text* counter = nullptr;
  engine::Text* audioText = nullptr;
  engine::Text* visualText = nullptr;
  engine::RectTransform* lane = nullptr;
  std::array<engine::RectTransform*, kTiles> tiles{};
  engine::AudioSource* click = nullptr;

  // Registers the screen's scene under kSceneName.
  static void Register();

  // Bound to the screen's buttons and its tap area.
  void StartPasses();
  void Tap();
  void AdjustAudio(int ms);
  void AdjustVisual(int ms);
  void ResetOffsets();
  void GoHome();

  Phase phase() const { return phase_; }
  const TimingOffsets& offsets() const { return offsets_; }

  void OnKeyBack() override;
  void OnEnable() override;
  void Update() override;

 private:
  void BeginPass(Phase phase);
  void FinishPass(int resultMs);
  void Store();
  void ShowOffsets();
  void ShowCounter();
  void MoveTiles(double now);
  void ScheduleClick(double now);

  Phase phase_ = Phase::Idle;
  CalibrationPass pass_;
  int audioMeasuredMs_ = 0;  // the first pass's figure, against which the second is taken
  int clickedBeat_ = -1;     // the last beat whose click was handed to the mixer
  TimingOffsets offsets_;
};

}  // namespace game
