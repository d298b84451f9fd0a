/*
 * Reads and tweens anchorMax.y for the slide that MenuTop drives; without a rectangle it reads 0
 * and moves nothing.
 */
#include "screens/menu/AnchorMaxReactScrollMove.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace game {

float AnchorMaxReactScrollMove::CurrentY() const {
  return _rectTransform ? _rectTransform->anchorMax.y : 0.0f;
}

void AnchorMaxReactScrollMove::MoveTo(float y) {
  if (_rectTransform) engine::UITween::AnchorMaxY(*_rectTransform, y, duration);
}

}  // namespace game
