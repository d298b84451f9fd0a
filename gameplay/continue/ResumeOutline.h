#pragma once
// After a paid continue: a pulsing outline round the tile whose tap resumes the run, until it is
// tapped (or the tile is gone). Four thin bars drawn over the tiles, a margin outside the tile.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

class TileData;

class ResumeOutline : public engine::Component {
 public:
  static constexpr float kMargin = 0.3f;  // world units outside the tile (a tile is 4.8 tall)
  static constexpr float kThickness = 0.25f;
  static constexpr float kPulsesPerSecond = 1.5f;
  static constexpr float kLowestAlpha = 0.35f;

  std::vector<engine::SpriteRenderer*> edges;  // left, right, bottom, top

  // Shows the outline round `tile`; none hides it.
  void Mark(TileData* tile);
  TileData* marked() const { return tile_.Get(); }

  void LateUpdate() override;

 private:
  void Hide();
  engine::Ref<TileData> tile_;
  float age_ = 0.0f;
};

}  // namespace game
