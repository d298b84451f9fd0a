/*
 * Copies the text's preferred size into the rectangle on the same object, and does nothing when
 * either is absent.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

void ContentSizeFitter::Fit() {
  RectTransform* rt = GetComponent<RectTransform>();
  Text* text = GetComponent<Text>();
  if (!rt || !text) return;
  if (fitWidth) {
    // The anchors are brought together so that sizeDelta.x alone sets the width.
    rt->anchorMax.x = rt->anchorMin.x;
    rt->sizeDelta.x = text->preferredWidth();
  }
  if (fitHeight) {
    rt->anchorMax.y = rt->anchorMin.y;
    rt->sizeDelta.y = text->preferredHeight();
  }
}

}  // namespace engine
