/*
 * Measures the row of active children first, then places each from the left edge, so hidden ones
 * leave no gap.
 */
#include "platform/ui/CentredRow.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

RectTransform* ActiveRect(Transform* child) {
  GameObject* go = child->gameObject();
  return go->activeSelf() && !go->destroyed() ? go->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void CentredRow::Arrange() {
  float width = 0.0f;
  int count = 0;
  for (Transform* child : transform().children())
    if (RectTransform* rt = ActiveRect(child)) {
      width += rt->sizeDelta.x;
      ++count;
    }
  if (count == 0) return;
  float left = -0.5f * (width + spacing * static_cast<float>(count - 1));
  for (Transform* child : transform().children())
    if (RectTransform* rt = ActiveRect(child)) {
      // The pivot's place within the width is added: widths 100 and 200, spacing 20 and middle
      // pivots start at -160 and give x = -110 and 60.
      rt->SetAnchoredPosition({left + rt->sizeDelta.x * rt->pivot.x, rt->anchoredPosition().y});
      left += rt->sizeDelta.x + spacing;
    }
}

}  // namespace engine
