/*
 * Draws a rating on one shared set of images by changing sprite and colour; a negative amount
 * returns before any image is touched.
 */
#include "screens/result/StarCrownUIView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "shell/look/RatingMarks.h"

namespace game {

void StarCrownUIView::Init(int starAmount) {
  if (container) container->SetActive(starAmount >= 0);
  if (starAmount < 0) return;
  const RatingMarks marks = RatingMarks::Of(starAmount);
  for (int i = 0; i < static_cast<int>(imgs.size()); ++i) {
    imgs[i]->sprite = marks.crowns ? crown : star;
    imgs[i]->color = i < marks.lit ? active : deactive;
  }
}

}  // namespace game
