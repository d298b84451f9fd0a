/*
 * Passes each value change of one scroll area on to a static event, together with the vertical
 * velocity at that moment.
 */
#include "screens/menu/ReactScrollerMove.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ScrollRect.h"

namespace game {

void ReactScrollerMove::Start() {
  if (!_scrollRect) _scrollRect = GetComponent<engine::ScrollRect>();
  if (!_scrollRect) return;
  engine::ScrollRect* area = _scrollRect;
  area->onValueChanged.AddListener(
      [area](engine::Vector2 value) { OnScrollRectChangeAction.Invoke(area->velocity().y, value.y); });
}

}  // namespace game
