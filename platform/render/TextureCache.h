#pragma once
// Pictures from the resources folder by name ("Themes/Normal/tile_short" finds .svg, then .png).
// SVG is rasterised at the pixel size it is drawn at, so art stays sharp at every window size;
// sizes are rounded up to 4 px and each picture keeps the 8 sizes it made last, which bounds the cache
// while a window is dragged. PNG is loaded once at its own size. Lookups of a cached size allocate nothing.
#include <string>

namespace engine {

class Texture;

class TextureCache {
 public:
  static void SetRoot(std::string folder);
  static const std::string& root();
  // Null (and one error log per name) when no picture answers the name.
  static Texture* Get(const std::string& source, int pixelWidth, int pixelHeight);
  static bool Exists(const std::string& source);
  // Forgets every texture (the renderer that made them is closing).
  static void Clear();
  static int TextureCount();
};

}  // namespace engine
