/*
 * Lays one tinted sprite over a single lane and lets it fade. Awake makes the sprite and must run
 * before Show, which parents it to the camera, sizes it to the view's height and starts a tween on
 * its alpha; Visible reads that same alpha.
 */
#include "gameplay/LaneHint.h"

#include "gameplay/AlignCamera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

// Above the tiles (their bodies draw at orders up to 10) and below the score.
constexpr int kSortingOrder = 20;
const engine::Color kHintColor{0.35f, 0.75f, 1.0f, 0.0f};

}  // namespace

void LaneHint::Awake() {
  sprite_ = gameObject()->AddComponent<engine::SpriteRenderer>();
  // The pivot is the bottom middle, so Show can place the bar by the view's lower edge.
  sprite_->SetSprite(engine::Sprite::Plain({1.0f, 1.0f}, {0.5f, 0.0f}));
  sprite_->color = kHintColor;
  sprite_->sortingOrder = kSortingOrder;
}

void LaneHint::Show(const AlignCamera& align, int shown) {
  if (!align.cam || shown < 0 || shown >= static_cast<int>(align.lanes.size())) return;
  lane = shown;
  ++timesShown;
  transform().SetParent(&align.cam->transform(), false);
  const float height = align.cam->orthographicSize * 2.0f;
  sprite_->size = {align.linePadding, height};
  const engine::Vector3 camera = align.cam->transform().position();
  transform().SetPosition({align.lanes[shown], camera.y - align.cam->orthographicSize, 0.0f});
  // Ends a fade still running from an earlier Show; otherwise two tweens would write the same
  // alpha.
  engine::Tween::Kill(this);
  sprite_->color.a = kStartAlpha;
  engine::SpriteRenderer* sprite = sprite_;
  engine::Tween::Value(kStartAlpha, 0.0f, kFadeSeconds, [sprite](float a) {
    sprite->color.a = a;
  }).SetTarget(this);
}

bool LaneHint::Visible() const {
  return sprite_ && sprite_->color.a > 0.0f;
}

}  // namespace game
