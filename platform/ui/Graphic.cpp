/*
 * Combines a widget's colour, its tint and the canvas alpha by multiplication, so any factor of
 * zero alpha hides it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDrawContext.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Color Graphic::DrawnColor(const UIDrawContext& context) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * context.alpha};
}

}  // namespace engine
