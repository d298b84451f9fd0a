#pragma once
// The one drawing target: a window's renderer (GPU with vsync when there is one, software otherwise)
// or an offscreen software surface for headless runs. Screen coordinates: pixels, top-left origin.
// Drawing calls are no-ops while nothing is open, so game code never asks whether it can draw.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class Texture;

// One corner of a textured triangle; the layout SDL_RenderGeometryRaw reads with a stride.
struct Vertex {
  float x = 0, y = 0;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

class Renderer {
 public:
  // Software rendering into a w x h surface; needs no video driver.
  static bool OpenOffscreen(int width, int height);
  // A renderer for the window: accelerated with vsync first, then software.
  static bool OpenWindow(SDL_Window* window);
  static void Close();
  static bool IsOpen();
  static SDL_Renderer* sdl();
  static bool isSoftware();
  static bool hasVsync();
  // Reads the output's pixel size into Screen (after a window resize).
  static void UpdateOutputSize();

  // Starts a frame: no clipping, and the colour everywhere unless fill is false (something opaque covers it).
  static void Clear(Color color, bool fill = true);
  static void Present();
  // Writes the current frame to a PNG; false with an error log when it cannot.
  static bool SaveScreenshot(const std::string& path);
  // One pixel of the current frame (tests and the gallery's checks).
  static Color ReadPixel(int x, int y);

  static void FillRect(const Rect& screen, Color color);
  // uv: the part of the texture to draw, 0..1 from the top-left (null: all of it).
  static void DrawTexture(const Texture& texture, const Rect& screen, Color tint, const Rect* uv = nullptr,
                          bool flipX = false, bool flipY = false, float angleDegrees = 0.0f);
  // The rectangle to draw a whole texture in: when the texture was made within 4 px of the wanted
  // size (the cache rounds sizes), its own size on whole pixels about the same centre, since a
  // scaled copy costs the software renderer several times an unscaled one.
  static Rect SnapToTexture(const Texture& texture, const Rect& screen);
  static void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                           const int* indices, int indexCount);
  // The part of a rectangle swept from startDegrees (0 = up, growing clockwise on screen) over
  // sweepDegrees, as a triangle fan; texture may be null for a plain colour.
  static void DrawRadial(const Texture* texture, const Rect& screen, Color tint, float startDegrees,
                         float sweepDegrees);

  // Clipping nests: each push intersects with the current clip.
  static void PushClip(const Rect& screen);
  static void PopClip();
};

}  // namespace engine
