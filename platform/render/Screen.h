#pragma once
// The drawing surface's size in pixels. Screen coordinates are window pixels with the origin at the
// top-left corner and y growing downwards, as the window system reports pointer positions.

namespace engine {

class Screen {
 public:
  static int width;       // pixels (headless: 540)
  static int height;      // pixels (headless: 960)
  static float dpiScale;  // drawable pixels per window point (high-DPI displays: 2)
  static void SetSize(int w, int h) {
    width = w;
    height = h;
  }
  static float aspect() { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace engine
