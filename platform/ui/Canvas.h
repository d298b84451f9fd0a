#pragma once
// The root of a UI tree: a 1080-unit-wide column scaled from a 1080 x 1920 reference so that the
// reference fits both of the window's dimensions (540 x 960: half a pixel per unit). Layouts keep
// their proportions on every window: a taller window gives them more height, a wider one than 9:16
// centres the column with the sides left to the world (a phone's picture on a monitor). Canvases
// draw over the world in sorting order; inside one, objects draw in hierarchy order (later
// siblings in front).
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
  // The canvas's size in canvas units: 1080 wide, as tall as the window's shape makes it (1920 or more).
  static Vector2 canvasSize();
  // Screen pixels from the window's left edge to the column's (0 unless the window is wider than 9:16).
  static float columnLeft();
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
