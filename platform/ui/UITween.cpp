/*
 * Builds each tween from a getter, a setter, an end value and a duration. The lambdas hold the
 * widget by reference, so the widget must live as long as its tween; SetTarget names the
 * GameObject the tween belongs to.
 */
#include "platform/ui/UITween.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Tween UITween::Fade(CanvasGroup& g, float alpha, float duration) {
  return Tween::To([&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, alpha, duration)
      .SetTarget(g.gameObject());
}

Tween UITween::Fade(Graphic& g, float alpha, float duration) {
  // Touches only the alpha, so the graphic's other channels can change while it fades.
  return Tween::To([&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, alpha, duration)
      .SetTarget(g.gameObject());
}

Tween UITween::Color(Graphic& g, engine::Color color, float duration) {
  // Writes the whole colour, alpha included, so a Fade running on the same graphic would compete
  // for color.a.
  return Tween::To([&g] { return g.color; }, [&g](engine::Color c) { g.color = c; }, color, duration)
      .SetTarget(g.gameObject());
}

Tween UITween::AnchorPos(RectTransform& r, Vector2 position, float duration) {
  return Tween::To([&r] { return r.anchoredPosition(); }, [&r](Vector2 p) { r.SetAnchoredPosition(p); },
                   position, duration)
      .SetTarget(r.gameObject());
}

Tween UITween::AnchorPosX(RectTransform& r, float x, float duration) {
  return Tween::To([&r] { return r.anchoredPosition().x; },
                   [&r](float v) {
                     // y is read afresh at every step, not captured at the start, so an AnchorPosY
                     // tween can run on the same rectangle at the same time.
                     r.SetAnchoredPosition({v, r.anchoredPosition().y});
                   },
                   x, duration)
      .SetTarget(r.gameObject());
}

Tween UITween::AnchorPosY(RectTransform& r, float y, float duration) {
  return Tween::To([&r] { return r.anchoredPosition().y; },
                   [&r](float v) {
                     // The mirror case: x keeps whatever value it has at this step.
                     r.SetAnchoredPosition({r.anchoredPosition().x, v});
                   },
                   y, duration)
      .SetTarget(r.gameObject());
}

Tween UITween::AnchorMin(RectTransform& r, Vector2 anchor, float duration) {
  return Tween::To([&r] { return r.anchorMin; }, [&r](Vector2 a) { r.anchorMin = a; }, anchor, duration)
      .SetTarget(r.gameObject());
}

Tween UITween::AnchorMax(RectTransform& r, Vector2 anchor, float duration) {
  return Tween::To([&r] { return r.anchorMax; }, [&r](Vector2 a) { r.anchorMax = a; }, anchor, duration)
      .SetTarget(r.gameObject());
}

Tween UITween::AnchorMaxY(RectTransform& r, float y, float duration) {
  // Leaves anchorMax.x alone, whereas AnchorMax writes both axes.
  return Tween::To([&r] { return r.anchorMax.y; }, [&r](float v) { r.anchorMax.y = v; }, y, duration)
      .SetTarget(r.gameObject());
}

}  // namespace engine
