#pragma once
// One of the star bar's six step markers: a star or a crown, shown inactive until reached.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace game {

class StepBox : public engine::Component {
 public:
  enum class TYPE { STAR = 0, CROWN = 1 };
  static constexpr float kPunchTime = 0.25f;

  TYPE type = TYPE::STAR;
  std::shared_ptr<engine::Sprite> starActive, starDeactive, crownActive, crownDeactive;
  engine::Image* icon = nullptr;
  engine::Vector3 VectorZero{0.0f, 0.0f, 0.0f};
  engine::Vector3 VectorOne{1.0f, 1.0f, 1.0f};
  engine::Vector3 VectorDefault{1.0f, 1.0f, 1.0f};
  engine::Vector3 punchScale{0.25f, 0.25f, 0.25f};

  // Reached: the active sprite, a punch of its scale played twice there and back.
  void Active();
  // At start: the inactive sprite at scale one.
  void ResetStep();

 private:
  engine::Tween punch_;
};

}  // namespace game
