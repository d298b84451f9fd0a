#pragma once
// Draws the frame in the engine's Render phase: clears to the main camera's background, draws every
// enabled sprite renderer through the main camera (by sorting order), then the overlays (the UI).
// Nothing here allocates once the renderer lists have reached their size.
#include <functional>

#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace engine {

class SpriteRenderer;
struct Sprite;

class RenderSystem {
 public:
  // Draws every frame while installed (the host installs it after opening the renderer).
  static void Install();
  static void Uninstall();
  static bool Installed();
  static void DrawFrame();
  // What a frame without a camera (the menus: only canvases) shows where no canvas draws, such as
  // the bands beside the UI column of a wide window.
  static inline Color screenColor = Color::Black();
  // Makes the pictures of every sprite of the active scene, shown or not, at the size it has now,
  // so that none is rasterised for the first time on a frame that matters (before play starts).
  static void PreparePictures();
  // Makes `sprite`'s picture at the size `renderer` would draw it now: for a look a renderer takes
  // on later in play (a theme's background at a star), which no sprite holds yet.
  static void PreparePicture(const SpriteRenderer& renderer, const Sprite& sprite);
  // The same at `size` world units, before the renderer's scale: for a sprite that grows in play
  // from nothing (a hold bar).
  static void PreparePicture(const SpriteRenderer& renderer, const Sprite& sprite, Vector2 size);
  // Drawn after the world, in the order they were added, while the subscription lives.
  [[nodiscard]] static Subscription AddOverlay(std::function<void()> draw);
  // Sprites drawn by the last frame (for the gallery's counters and benchmarks).
  static int drawnSprites();
};

}  // namespace engine
