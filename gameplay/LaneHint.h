#pragma once
// The wait mode's answer to a wrong tap: the lane of the tile to tap lights up over the whole
// playfield and fades out, in place of the wrong tile and the miss.
#include "platform/core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class AlignCamera;

class LaneHint : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.6f;
  static constexpr float kStartAlpha = 0.45f;

  int lane = -1;  // the lane shown last
  int timesShown = 0;

  // Lights `lane` of the playfield `align` measured (its camera carries the hint along).
  void Show(const AlignCamera& align, int lane);
  bool Visible() const;

  void Awake() override;

 private:
  engine::SpriteRenderer* sprite_ = nullptr;
};

}  // namespace game
