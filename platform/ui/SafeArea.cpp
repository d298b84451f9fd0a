/*
 * Turns the safe rectangle, in screen pixels counted from the top, into anchors that are fractions
 * counted from the bottom, anew on every late update.
 */
#include "platform/ui/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Rect SafeArea::screenSafeArea{};

void SafeArea::LateUpdate() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt || Screen::width <= 0 || Screen::height <= 0) return;
  const Rect area = screenSafeArea.width > 0 && screenSafeArea.height > 0
                        ? screenSafeArea
                        : Rect{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // The y axis flips: on a screen 1000 high, an area at y 100 with height 850 gives anchorMin.y 1
  // - 950/1000 = 0.05 and anchorMax.y 0.9.
  rt->anchorMin = {area.x / w, 1.0f - (area.y + area.height) / h};
  rt->anchorMax = {(area.x + area.width) / w, 1.0f - area.y / h};
  rt->sizeDelta = {};
  rt->SetAnchoredPosition({});
}

}  // namespace engine
