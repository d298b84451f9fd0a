#pragma once
// Tweens of UI properties on top of the tween library: fades of groups and graphics, anchored
// positions and anchors. Each targets the widget's GameObject (killed with it).
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

class UITween {
 public:
  static Tween Fade(CanvasGroup& group, float alpha, float duration);
  static Tween Fade(Graphic& graphic, float alpha, float duration);
  static Tween Color(Graphic& graphic, engine::Color color, float duration);
  static Tween AnchorPos(RectTransform& rect, Vector2 position, float duration);
  static Tween AnchorPosX(RectTransform& rect, float x, float duration);
  static Tween AnchorPosY(RectTransform& rect, float y, float duration);
  static Tween AnchorMin(RectTransform& rect, Vector2 anchor, float duration);
  static Tween AnchorMax(RectTransform& rect, Vector2 anchor, float duration);
  static Tween AnchorMaxY(RectTransform& rect, float y, float duration);
};

}  // namespace engine
