/*
 * Turns the chosen bars into tile group indices and note times once, at construction, then answers
 * the game loop's questions from them. Repeat raises the repetition count, which lifts the tiles
 * placed afterwards through TimeOffset. CameraY starts a hold and ReleasesHold ends it; in
 * between, KeepTrackInSection leaves the paused track alone.
 */
#include "gameplay/PracticeRun.h"

#include <algorithm>
#include <utility>

#include "gameplay/AlignCamera.h"
#include "gameplay/BackingTrackControl.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/LaneHint.h"
#include "gameplay/notes/SongBars.h"
#include "gameplay/tiles/TileData.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace game {

PracticeRun::PracticeRun(const PracticeChoice& choice, const std::vector<NoteGroup>& groups, int bpm,
                         int beatsPerBar)
    : choice_(choice) {
  const SongBars bars(groups, bpm, beatsPerBar);
  const int last = bars.Count() - 1;
  const int a = std::clamp(choice.barA, 0, last);
  // B is clamped from A upward, so a B before A becomes A: in a 10-bar song, A = 6 with B = 3
  // gives 6 for both.
  int b = std::clamp(choice.barB.value_or(last), a, last);
  startGroup_ = bars.FirstGroupOf(a);
  // A section of bars without tiles reaches on to the next tile: the last bar always holds one.
  while (bars.FirstGroupOf(b + 1) == startGroup_ && b < last) ++b;
  endGroup_ = bars.FirstGroupOf(b + 1);
  startTime_ = bars.StartOf(a);
  endTime_ = bars.StartOf(b + 1);
  wholeSong_ = a == 0 && b == last;
}

bool PracticeRun::Repeat(int& nextGroup) {
  // An empty section is refused, or placement would go round without laying a tile.
  if (!choice_.loop || endGroup_ <= startGroup_) return false;
  ++repetitions_;
  nextGroup = startGroup_;
  return true;
}

bool PracticeRun::EndsRunOrLap(int noteIndex) const {
  return !choice_.loop && noteIndex >= endGroup_ - 1;
}

bool PracticeRun::EndsAtSectionEnd() const {
  return !choice_.loop && !wholeSong_;
}

void PracticeRun::KeepTrackInSection(GamePlayCtrl& ctrl) const {
  BackingTrackControl* track = ctrl.audioPlayer;
  if (!choice_.loop || holding_ || !track || !track->HasClip()) return;
  const float end = ctrl.TrackTimeOf(endTime_);
  const float now = track->CurrentTime();
  if (now < end) return;
  // The overshoot is carried over so the beat does not slip: with a section at 10 to 18 s of
  // track, a frame at 18.02 s seeks to 10.02 s.
  track->Seek(ctrl.TrackTimeOf(startTime_) + (now - end));
  track->Play();
}

float PracticeRun::CameraY(GamePlayCtrl& ctrl, float current, float wanted) {
  if (!choice_.wait) return wanted;
  const TileData* next = ctrl.GetTileCurrentHit();
  if (!next) return wanted;
  // The line stands at a fixed height over the song position, whatever the camera's visual lift.
  const float lineOffset = ctrl.alignCamera->musicLine->position().y - current;
  // The camera height at which the music line is kHoldDepth of a tile above the next tile's
  // position.
  const float held = next->transform().position().y + kHoldDepth * ctrl.tilePerPixel - lineOffset;
  if (wanted < held) return wanted;
  if (!holding_) {
    holding_ = true;
    if (ctrl.audioPlayer) ctrl.audioPlayer->Pause();
  }
  return std::max(held, current);  // a camera already past the point stays where it is
}

bool PracticeRun::StartsTrack(const TileData& tile) {
  if (!tile.noteData || tile.note_index != startGroup_) return false;
  // The exchange is reached just when looping; without a loop, the first tile of a later lap
  // starts the track again.
  return !choice_.loop || !std::exchange(trackStarted_, true);
}

bool PracticeRun::ReleasesHold() {
  return std::exchange(holding_, false);
}

bool PracticeRun::ForgivesWrongTap(GamePlayCtrl& ctrl, const TileData& current) {
  if (!choice_.wait) return false;
  if (!hint_)
    hint_ = engine::GameObject::Create("LaneHint", &ctrl.gameCamera->transform())->AddComponent<LaneHint>();
  hint_->Show(*ctrl.alignCamera, current.lane);
  return true;
}

}  // namespace game
