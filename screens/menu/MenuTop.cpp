/*
 * Moves a bar between its rest position and endAnchorY in answer to two static events, scrolling
 * and screen changes. Subclasses replace CurrentY and MoveTo and keep the rule.
 */
#include "screens/menu/MenuTop.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"
#include "screens/menu/ReactScrollerMove.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

void MenuTop::Awake() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
  // Must be read before the first slide, since every return goes to this value.
  startAnchorY = CurrentY();
  scroll_ = ReactScrollerMove::OnScrollRectChangeAction.Subscribe(
      this, [this](float velocity, float value) { OnScrollRectChangeAction(velocity, value); });
  sceneChange_ =
      ScreenTransition::OnSceneChange.Subscribe(this, [this](const std::string&) { MoveTo(startAnchorY); });
}

void MenuTop::OnDestroy() {
  scroll_.Reset();
  sceneChange_.Reset();
}

void MenuTop::OnScrollRectChangeAction(float velocity, float scrollVal) {
  // With the default threshold, -1500 at position 0.5 brings the bar back and 1500 slides it away;
  // exactly 1000 does nothing.
  if (scrollVal <= 0.0f || scrollVal >= 1.0f || std::abs(velocity) <= sencitive) return;
  MoveTo(velocity < 0.0f ? startAnchorY : endAnchorY);
}

float MenuTop::CurrentY() const {
  return _rectTransform ? _rectTransform->anchoredPosition().y : 0.0f;
}

void MenuTop::MoveTo(float y) {
  if (_rectTransform) engine::UITween::AnchorPosY(*_rectTransform, y, duration);
}

}  // namespace game
