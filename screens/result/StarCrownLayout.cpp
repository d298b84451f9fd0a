/*
 * Turns one rating into a lit row: RatingMarks picks stars or crowns and the number lit, the bar
 * not in use is switched off, and a missing bar is skipped.
 */
#include "screens/result/StarCrownLayout.h"

#include "gameplay/score/StarCrowState.h"
#include "platform/core/GameObject.h"
#include "shell/look/RatingMarks.h"

namespace game {

void StarCrownLayout::ShowStar(int star) {
  gameObject()->SetActive(true);
  const RatingMarks marks = RatingMarks::Of(star);
  if (starBar) starBar->gameObject()->SetActive(!marks.crowns);
  if (crownBar) crownBar->gameObject()->SetActive(marks.crowns);
  if (StarCrowState* row = marks.crowns ? crownBar : starBar) row->ShowState(marks.lit);
}

void StarCrownLayout::HideStarBar() {
  gameObject()->SetActive(false);
}

}  // namespace game
