#pragma once
// The star bar: six levels (three stars, then three crowns) reached by the run's taps. With N tile
// groups the levels come at N/3, 2(N/3), N, N + N/2, 2N and 3N taps; each of the six segments fills a
// sixth of the bar, advanced evenly by the taps of that segment. At most one level per tap.
#include <vector>

#include "gameplay/notes/NoteGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace engine {
class Image;
class MultiStateVisual;
}  // namespace engine

namespace game {

class StepBox;
class TileData;

class GUIStartInGame : public engine::Component {
 public:
  static constexpr int kMaxStar = 6;
  // Carries the new star level (1 to 6).
  static engine::Event<int> OnStarChange;

  std::vector<engine::Image*> start_crowns;    // flash on every new level
  std::vector<StepBox*> listStepBox;           // the six markers, in order
  engine::Image* currentPercent = nullptr;     // the bar's fill
  engine::MultiStateVisual* starVS = nullptr;  // one state per level, 0 to 5
  int currentTileTapped = 0;
  std::vector<int> starPos;  // tap thresholds of levels 0 to 6
  int currentStar = 0;
  float percent = 0.0f;
  std::vector<engine::Tween> starTweens;

  void NoteParsed(const std::vector<NoteGroup>& notes);
  void OnTileTapped(TileData* tile);
  void UpdateStar(int _star);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine WarmUp();
  engine::Subscription noteParsed_;
  engine::Subscription tapped_;
};

}  // namespace game
