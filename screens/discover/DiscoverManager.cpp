/*
 * Fades a panel through its canvas group, optionally sliding it as well, and records the new
 * state. Awake must have run first, because HandleShow uses canvasGroup without a null check.
 */
#include "screens/discover/DiscoverManager.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace game {

void DiscoverManager::Awake() {
  selfRectTf = GetComponent<engine::RectTransform>();
  if (selfRectTf) starterPos = selfRectTf->anchoredPosition().x;
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
}

void DiscoverManager::DoShow(bool show) {
  HandleShow(show, anchorMoveWhenShow);
  // Raised after HandleShow, so a listener already reads the new currentStageShow.
  OnShow.Invoke(show, this);
}

void DiscoverManager::DoShowWithoutNotify(bool show) {
  HandleShow(show, false);
}

void DiscoverManager::HandleShow(bool show, bool move) {
  engine::Tween::Kill(gameObject());  // a fade or slide still running would undo this one
  if (move && selfRectTf) engine::UITween::AnchorPosX(*selfRectTf, show ? 0.0f : starterPos, kSlideSeconds);
  engine::UITween::Fade(*canvasGroup, show ? 1.0f : 0.0f, fadedDuration);
  currentStageShow = show;
  // Touch handling switches at once, while the fade still runs for fadedDuration.
  canvasGroup->blocksRaycasts = show;
  canvasGroup->interactable = show;
}

}  // namespace game
