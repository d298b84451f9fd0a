/*
 * Lays the strips out anew in each LateUpdate, so a note that appears or goes moves the strips
 * below it.
 */
#include "screens/discover/StripColumn.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace game {

void StripColumn::LateUpdate() {
  float y = top;
  for (const Strip& strip : strips) {
    const bool empty = strip.emptyNote && strip.emptyNote->activeSelf();
    const float height = empty ? strip.emptyHeight : strip.height;
    const engine::Vector2 size{strip.rect->sizeDelta.x, height};
    strip.rect->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, -y}, size);
    y += height + gap;
  }
  auto* content = GetComponent<engine::RectTransform>();
  // y ends one gap past the last strip: two strips of 100 give 20 + 140 + 140 = 300.
  content->sizeDelta = {content->sizeDelta.x, y};
}

}  // namespace game
