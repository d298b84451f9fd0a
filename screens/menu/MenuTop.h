#pragma once
// The top bar that slides away while a list is scrolled fast (|velocity| above `sencitive` units a
// second, away from both ends): up to endAnchorY when scrolling one way, back to where it started
// when scrolling back, and back on every screen change.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class MenuTop : public engine::Component {
 public:
  float endAnchorY = 180.0f;
  float sencitive = 1000.0f;
  float duration = 0.5f;
  float startAnchorY = 0.0f;  // captured when created
  engine::RectTransform* _rectTransform = nullptr;

  void OnScrollRectChangeAction(float velocity, float scrollVal);

  void Awake() override;
  void OnDestroy() override;

 protected:
  // Where the bar is now, and a tween of it to `y`.
  virtual float CurrentY() const;
  virtual void MoveTo(float y);

 private:
  engine::Subscription scroll_, sceneChange_;
};

}  // namespace game
