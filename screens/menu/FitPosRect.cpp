/*
 * A tab change stores the new list and its content, and Update then places the header from that
 * content's offset in each frame. Until a first list has arrived, Update does nothing.
 */
#include "screens/menu/FitPosRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "screens/menu/TabController.h"
#include "screens/songlist/SonglistScrollView.h"

namespace game {

void FitPosRect::OnEnable() {
  tabChange_ = TabController::OnChangeElement.Subscribe(
      this, [this](const std::string&, SonglistScrollView* list) { OnChangeElement(list); });
}

void FitPosRect::OnDisable() {
  tabChange_.Reset();
}

void FitPosRect::OnChangeElement(SonglistScrollView* scrollView) {
  if (!scrollView || !scrollView->scrollRect) return;
  engine::RectTransform* content = scrollView->scrollRect->content.Get();
  if (!content) return;
  // The first list has no predecessor and keeps its own offset.
  if (target) {
    float a = std::abs(content->rect().y);
    const float targetY = target->anchoredPosition().y;
    // A list shorter than the old one and than its offset goes to its end: extent 1500, old offset
    // 2000 and viewport 1200 give 300. Otherwise the old offset carries over.
    if (a < std::abs(target->rect().y) && a < targetY) {
      const float viewport = scrollView->rectTransform ? scrollView->rectTransform->rect().height : 0.0f;
      a -= std::abs(viewport);
    } else {
      a = targetY;
    }
    tempPos = {0.0f, a};
    content->SetAnchoredPosition(tempPos);
  }
  target = content;
  currentScrollView = scrollView;
}

void FitPosRect::Update() {
  if (!me || !target || !fit || !currentScrollView) return;
  const float targetY = target->anchoredPosition().y;
  me->SetAnchoredPosition({me->anchoredPosition().x, targetY - ANCHOR_DISTANCE});
  auto* mask = currentScrollView->GetComponent<engine::Mask>();
  // With fit at -100, the header pins once the offset reaches 800, where the free position would
  // be -100 too.
  const bool pinned = targetY >= fit->anchoredPosition().y + ANCHOR_DISTANCE;
  if (mask) mask->SetEnabled(pinned);
  if (pinned) me->SetAnchoredPosition(fit->anchoredPosition());
  const float fitY = std::abs(fit->anchoredPosition().y);
  // With fit at -100, c is 1 at -900, 0.5 at -500 (alpha 0.5, scale 1.5) and 0 when pinned. It
  // needs fitY to differ from ANCHOR_DISTANCE.
  const float c = (std::abs(me->anchoredPosition().y) - fitY) / (ANCHOR_DISTANCE - fitY);
  if (disc) {
    disc->alpha = std::min(c, 1.0f);
    tempScale = c >= 1.0f ? engine::Vector2{1.0f, 1.0f} : engine::Vector2{2.0f - c, 2.0f - c};
    disc->transform().localScale = {tempScale.x, tempScale.y, 0.0f};
  }
}

}  // namespace game
