#pragma once
// Keeps the gallery moving: fill amounts sweep from empty to full, the multi-state visual steps
// through its states every second.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
class MultiStateVisual;
}  // namespace engine

namespace game {

class GalleryAnimator : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> fills;
  engine::Ref<engine::MultiStateVisual> states;

  void Update() override;

 private:
  float time_ = 0.0f;
};

}  // namespace game
