#include "gameplay/themes/NormalTheme.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void NormalTheme::OnEnable() {
  GamePlayThemes::OnEnable();
  if (!nextPhaseView) nextPhaseView = bg2;
}

// The star's and the crown's looks are drawn on a background, full screen: made in play they cost
// a frame 11 ms of rasterising.
void NormalTheme::PrepareLooks() {
  GamePlayThemes::PrepareLooks();
  if (!bg1) return;
  for (const auto& look : {star1, crow1})
    if (look) engine::RenderSystem::PreparePicture(*bg1, *look);
}

void NormalTheme::OnStarChange(int star) {
  std::shared_ptr<engine::Sprite> look;
  engine::GameObject* effect = nullptr;
  if (star == 1) {
    look = star1;
    effect = effectStar1;
  } else if (star == 4) {
    look = crow1;
    effect = effectCrown1;
  } else {
    return;
  }
  if (!nextPhaseView || !bg1 || !bg2) return;
  engine::SpriteRenderer* view = nextPhaseView;
  if (look) view->sprite = look;
  if (effect) effect->SetActive(true);
  view->gameObject()->SetActive(true);
  // In front: fade the new look in. Behind: fade the front one out to uncover it.
  engine::SpriteRenderer* fading = view->sortingOrder > 0 ? view : Other(view);
  const float endAlpha = view->sortingOrder > 0 ? 1.0f : 0.0f;
  view->color = view->color.WithAlpha(view->sortingOrder > 0 ? 0.0f : 1.0f);
  fade_.Kill();
  fade_ = engine::Tween::To([fading] { return fading->color.a; },
                            [fading](float a) { fading->color = fading->color.WithAlpha(a); }, endAlpha,
                            kPhaseFade)
              .SetTarget(fading)
              .OnComplete([this, view] {
                nextPhaseView = Other(view);
                nextPhaseView->gameObject()->SetActive(false);
              });
}

}  // namespace game
