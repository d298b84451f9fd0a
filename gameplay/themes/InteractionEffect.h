#pragma once
// A press effect for a control: pressed, it shrinks to targetScale; released or left, it returns to
// the scale it had when it was created.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/PointerEvents.h"
#include "platform/tween/Tween.h"

namespace game {

class InteractionEffect : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerExitHandler {
 public:
  enum class Type { None = 0, Scale = 1 };

  Type effectType = Type::Scale;
  engine::Vector3 targetScale{0.9f, 0.9f, 0.9f};
  float duration = 0.15f;
  engine::Vector3 originScale;
  engine::Tween currentTween;
  bool doingEffect = false;

  void Awake() override;
  void OnEnable() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

 private:
  void Release();
};

}  // namespace game
