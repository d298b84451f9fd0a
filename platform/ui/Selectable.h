#pragma once
// The base of widgets a finger can press: tints its target graphic while pressed or switched off,
// and answers whether it may react now (its own flag and every enclosing CanvasGroup's).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/PointerEvents.h"

namespace engine {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 private:
  void ApplyTint();
  bool pressed_ = false;
};

}  // namespace engine
