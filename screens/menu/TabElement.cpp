/*
 * Announces a tab click by name and, when the controller decides, fades the tab's list in or out.
 */
#include "screens/menu/TabElement.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "screens/songlist/SonglistScrollView.h"
#include "session/ads/AnalyticHelper.h"

namespace game {

void TabElement::TabChange() {
  AnalyticHelper::Log("tab_click", {std::string("name"), tab_name});
  OnTabChange.Invoke(tab_name);
}

void TabElement::SetState(bool active) {
  if (panelTab) {
    panelTab->gameObject()->SetActive(true);  // every list stays active and loaded; switching only fades
    if (engine::CanvasGroup* group = panelTab->canvasGroup) {
      group->alpha = active ? 1.0f : 0.0f;
      // A faded list still lies over the others, so it must stop taking touches or it would block
      // the visible one.
      group->interactable = active;
      group->blocksRaycasts = active;
    }
    if (panelTab->scrollRect) panelTab->scrollRect->vertical = active;
  }
  if (highlight) highlight->SetActive(active);
}

}  // namespace game
