#pragma once
// The "perfect" badge with its streak counter ("✖" and the streak after the first perfect tap).
#include <functional>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace engine {
class CanvasGroup;
class MultiStateVisual;
class Text;
}  // namespace engine

namespace game {

class PerfectGroup : public engine::Component {
 public:
  static constexpr float kPunchTime = 0.15f;
  static constexpr float kFadeDelay = 0.5f;
  static constexpr float kFadeTime = 0.5f;

  engine::CanvasGroup* status = nullptr;            // holds the badge
  engine::Text* combo = nullptr;                    // the streak text
  engine::MultiStateVisual* visualState = nullptr;  // 1: the perfect look, 0: the plain look

  void UpdateStatus(bool isPerfect, int xCombo, bool isShow);

  void Start() override;

 private:
  // Full opacity, a punch of the scale, then a fade to 0 after a wait. `setAlpha` comes by value: a
  // copy captured from a const reference would be const, so the completion holding it could not be
  // moved without throwing and would not fit in the tween's inline storage (an allocation a tap).
  void PunchAndFade(engine::Transform& target, engine::Tween& punch, engine::Tween& fade,
                    std::function<void(float)> setAlpha);
  engine::Tween statusPunch_, statusFade_, comboPunch_, comboFade_;
};

}  // namespace game
