#include "screens/result/StarCrownUIView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace game {

void StarCrownUIView::Init(int starAmount) {
  if (container) container->SetActive(starAmount >= 0);
  if (starAmount < 0) return;
  const bool crowns = starAmount > 3;
  const int lit = crowns ? starAmount - 3 : starAmount;
  for (int i = 0; i < static_cast<int>(imgs.size()); ++i) {
    imgs[i]->sprite = crowns ? crown : star;
    imgs[i]->color = i < lit ? active : deactive;
  }
}

}  // namespace game
