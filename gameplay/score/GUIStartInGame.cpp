/*
 * Counts the run's taps against thresholds derived from the number of note groups, and shows the
 * result as a star level and a filling bar. NoteParsed must have set the thresholds before taps
 * can raise the level. Each new level updates the flashing visual, its step marker and the
 * session, and is then announced through OnStarChange, so listeners find the session already up to
 * date.
 */
#include "gameplay/score/GUIStartInGame.h"

#include "data/records/SessionGameData.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/score/StepBox.h"
#include "gameplay/themes/PlayArt.h"
#include "gameplay/tiles/TileData.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Image.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/UITween.h"
#include "session/services/PlaySessionServices.h"

namespace game {

engine::Event<int> GUIStartInGame::OnStarChange;

namespace {
constexpr float kFlashStagger = 0.15f;
constexpr float kFlashGrow = 0.25f;
constexpr float kFlashHold = 1.5f;
constexpr float kFlashFade = 0.5f;
}  // namespace

void GUIStartInGame::OnEnable() {
  noteParsed_ = GamePlayCtrl::OnNoteParsed.Subscribe(
      this, [this](const std::vector<NoteGroup>& notes) { NoteParsed(notes); });
  tapped_ = TileData::OnTileTapped.Subscribe(this, [this](TileData* tile) { OnTileTapped(tile); });
  StartRoutine(WarmUp());
}

void GUIStartInGame::Start() {
  PlayArt::PrepareHidden(gameObject());  // the bar's fill: empty, so not drawn, until the first tap
}

void GUIStartInGame::OnDisable() {
  noteParsed_.Reset();
  tapped_.Reset();
}

// Shows every level's visuals once, one per frame, so none is built for the first time in play.
engine::Routine GUIStartInGame::WarmUp() {
  for (int level = 0; level <= kMaxStar; ++level) {
    UpdateStar(level);
    co_await engine::NextFrame();
  }
  UpdateStar(0);
}

void GUIStartInGame::NoteParsed(const std::vector<NoteGroup>& notes) {
  const int n = static_cast<int>(notes.size());
  // Whole-number division keeps the thresholds from ever descending: 10 groups give {0, 3, 6, 10,
  // 15, 20, 30}, and 2 groups give {0, 0, 0, 2, 3, 4, 6}.
  starPos = {0, n / 3, 2 * (n / 3), n, n + n / 2, 2 * n, 3 * n};
  percent = 0.0f;
  if (currentPercent) currentPercent->fillAmount = 0.0f;
}

void GUIStartInGame::OnTileTapped(TileData*) {
  // The tile is not looked at, so whatever kind raises the event counts, even before the
  // thresholds exist.
  currentTileTapped += 1;
  if (starPos.size() != kMaxStar + 1) return;  // no tile sequence yet
  // An `if`, not a loop, so equal thresholds are passed one tap at a time: with 2 groups, taps 1,
  // 2 and 3 reach levels 1, 2 and 3.
  if (currentStar < kMaxStar && currentTileTapped >= starPos[currentStar + 1]) {
    currentStar += 1;
    UpdateStar(currentStar);
    if (currentStar - 1 < static_cast<int>(listStepBox.size())) listStepBox[currentStar - 1]->Active();
    PlaySessionServices* services = PlaySessionServices::current;
    if (SessionGameData* session = services ? services->Session() : nullptr) session->star = currentStar;
    OnStarChange.Invoke(currentStar);
  }
  if (currentStar < kMaxStar) {
    // A song of fewer than 3 groups has empty segments; they add nothing.
    const int segment = starPos[currentStar + 1] - starPos[currentStar];
    // Uses the level as just updated, so the tap that reaches a level already moves at the next
    // segment's rate. With 10 groups, tap 5 adds 1/18 and tap 6 adds 1/24.
    if (segment > 0) percent += 1.0f / 6.0f / static_cast<float>(segment);
  } else {
    // Setting the full value at the last level also removes any rounding left by the small
    // additions.
    percent = 1.0f;
  }
  if (currentPercent) currentPercent->fillAmount = percent;
}

void GUIStartInGame::UpdateStar(int _star) {
  if (!starVS) return;
  // Level 0 has no visual state of its own; it hides the whole visual.
  if (_star < 1 || _star > kMaxStar) {
    starVS->gameObject()->SetActive(false);
    return;
  }
  for (auto& tween : starTweens) tween.Kill();
  starTweens.clear();
  starVS->gameObject()->SetActive(true);
  // The state is set before the loop below asks which images are active, because only those get a
  // flash.
  starVS->SetState(_star - 1);
  int a = 0;
  for (engine::Image* image : start_crowns) {
    if (!image->isActiveAndEnabled()) continue;
    image->transform().localScale = engine::Vector3::Zero();
    image->color = image->color.WithAlpha(1.0f);
    engine::Sequence seq = engine::Sequence::Create();
    // `a` counts active images only, so skipped ones leave no gap. The third starts at 0.3 s, is
    // full size at 0.55 s, holds until 2.05 s and is gone at 2.55 s.
    seq.AppendInterval(static_cast<float>(a) * kFlashStagger)
        .Append(engine::Tween::Scale(image->transform(), 1.0f, kFlashGrow).SetEase(engine::Ease::OutExpo))
        .AppendInterval(kFlashHold)
        .Append(engine::UITween::Fade(*image, 0.0f, kFlashFade));
    starTweens.push_back(seq);
    ++a;
  }
}

}  // namespace game
