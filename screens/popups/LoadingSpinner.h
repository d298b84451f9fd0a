#pragma once
// Draws a ring and wipes it away again, over and over (0.6 s each way), on unscaled time, so it turns
// while the game is paused too. Drives its radially filled image's fill.
#include "platform/core/Component.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class LoadingSpinner : public engine::Component {
 public:
  static constexpr float kSweepSeconds = 0.6f;

  engine::Image* ring = nullptr;

  void OnEnable() override;
  void Update() override;

 private:
  void Show();
  float phase_ = 0.0f;  // seconds into a draw-and-wipe cycle
};

}  // namespace game
