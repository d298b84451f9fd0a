#pragma once
// The root of a UI tree: a screen-covering rectangle scaled from a 1080 x 1920 reference to the
// window's width (540 px wide: half a pixel per unit), so layouts keep their proportions on every
// phone-shaped window and grow taller on taller ones. Canvases draw over the world in sorting
// order; inside one, objects draw in hierarchy order (later siblings in front).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  int sortingOrder = 0;

  // Screen pixels per canvas unit.
  static float scaleFactor();
  // The canvas's size in canvas units: 1080 wide, as tall as the window's shape makes it.
  static Vector2 canvasSize();
  UIFrame RootFrame() const;
  Rect CanvasToScreen(const Rect& canvasRect) const;
  Vector2 ScreenToCanvas(Vector2 screen) const;

  void OnEnable() override;
  void OnDisable() override;

  // Enabled canvases, lowest sorting order first.
  static const std::vector<Canvas*>& SortedCanvases();
  // Draws every canvas (installed as the renderer's overlay once a canvas or a world label exists).
  static void DrawAll();
  // Installs the UI's overlay: world labels first, then the canvases.
  static void EnsureOverlay();
};

}  // namespace engine
