#include "screens/result/StarCrownLayout.h"

#include "gameplay/score/StarCrowState.h"
#include "platform/core/GameObject.h"

namespace game {

void StarCrownLayout::ShowStar(int star) {
  gameObject()->SetActive(true);
  const bool crowns = star >= 4;
  if (starBar) starBar->gameObject()->SetActive(!crowns);
  if (crownBar) crownBar->gameObject()->SetActive(crowns);
  if (StarCrowState* row = crowns ? crownBar : starBar) row->ShowState(crowns ? star - 3 : star);
}

void StarCrownLayout::HideStarBar() {
  gameObject()->SetActive(false);
}

}  // namespace game
