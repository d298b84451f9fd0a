/*
 * Tweens a single slide value and applies it to the tab row and lists together.
 */
#include "screens/menu/TabsFollowTopBar.h"

#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace game {

void TabsFollowTopBar::MoveTo(float y) {
  // Ends a running slide first, so two tweens don't both write slide_.
  engine::Tween::Kill(this);
  engine::Tween::Value(slide_, y, duration, [this](float v) { Apply(v); }).SetTarget(this);
}

void TabsFollowTopBar::Apply(float slide) {
  slide_ = slide;
  if (tabs) tabs->SetAnchoredPosition({tabs->anchoredPosition().x, tabsRestY + slide});
  if (lists) lists->Stretch(0.0f, 0.0f, 0.0f, -slide);
}

}  // namespace game
