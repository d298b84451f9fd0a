#pragma once
// One key of the on-screen keyboard: a press sounds it at once (on the way down, as a tile does)
// and lights it for a moment.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/PointerEvents.h"

namespace engine {
class Image;
}

namespace game {

class PianoKey : public engine::Component, public engine::IPointerDownHandler {
 public:
  static constexpr int kLowest = 21;    // A0
  static constexpr int kHighest = 108;  // C8
  static constexpr float kLitSeconds = 0.15f;

  int key = 60;
  engine::Color restColor;
  engine::Color litColor;
  std::function<void(int)> onPressed;

  static bool IsBlack(int key);
  // "C4" for 60; only the C keys are labelled.
  static const char* NoteName(int key);

  void OnPointerDown(engine::PointerEventData& e) override;
  void Update() override;

 private:
  float litFor_ = 0.0f;
};

}  // namespace game
