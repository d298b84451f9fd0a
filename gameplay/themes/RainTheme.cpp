/*
 * Only switches effects on: star 1 and star 4 each have one, and a null effect is skipped.
 */
#include "gameplay/themes/RainTheme.h"

#include "platform/core/GameObject.h"

namespace game {

void RainTheme::OnStarChange(int star) {
  if (star == 4 && effectCrown1) effectCrown1->SetActive(true);
  if (star == 1 && effectStar1) effectStar1->SetActive(true);
}

}  // namespace game
