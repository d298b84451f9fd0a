/*
 * Places four bars round a tile and pulses their opacity. Mark sets the tile and restarts the
 * pulse, LateUpdate follows the tile, and Hide clears it once it is tapped or inactive.
 */
#include "gameplay/continue/ResumeOutline.h"

#include <cmath>
#include <numbers>

#include "gameplay/tiles/TileData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void ResumeOutline::Mark(TileData* tile) {
  tile_ = tile;
  age_ = 0.0f;
  for (engine::SpriteRenderer* edge : edges) edge->gameObject()->SetActive(tile != nullptr);
  // Placed at once, so the bars do not show at their old position first.
  if (tile) LateUpdate();
}

void ResumeOutline::Hide() {
  tile_ = nullptr;
  for (engine::SpriteRenderer* edge : edges) edge->gameObject()->SetActive(false);
}

void ResumeOutline::LateUpdate() {
  TileData* tile = tile_.Get();
  if (!tile) return;
  if (tile->isTapped || !tile->gameObject()->activeInHierarchy()) return Hide();
  if (edges.size() != 4) return;
  age_ += engine::Time::deltaTime;
  // The tile's position is the middle of its bottom edge.
  transform().SetPosition(tile->transform().position());
  // For a tile 2 wide and 4.8 tall, w is 1.3: the side bars sit at x -1.175 and 1.175 and are 5.4
  // tall, the bottom bar at y -0.175.
  const float w = tile->tileSize.x * 0.5f + kMargin;
  const float h = tile->tileSize.y;
  const float half = kThickness * 0.5f;
  const engine::Vector3 at[4] = {
      {-w + half, h * 0.5f, 0}, {w - half, h * 0.5f, 0}, {0, -kMargin + half, 0}, {0, h + kMargin - half, 0}};
  const engine::Vector2 size[4] = {
      {kThickness, h + 2 * kMargin}, {kThickness, h + 2 * kMargin}, {2 * w, kThickness}, {2 * w, kThickness}};
  // wave runs from 0 to 1, so alpha runs from 0.35 to 1.
  const float wave = 0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * kPulsesPerSecond * age_);
  const float alpha = kLowestAlpha + (1.0f - kLowestAlpha) * wave;
  for (int i = 0; i < 4; ++i) {
    edges[i]->transform().localPosition = at[i];
    edges[i]->size = size[i];
    edges[i]->color = edges[i]->color.WithAlpha(alpha);
  }
}

}  // namespace game
