#pragma once
// Pictures from the resources folder by name ("Themes/Normal/tile_short" finds .svg, then .png).
// SVG is rasterised at the pixel size it is drawn at, so art stays sharp at every window size;
// sizes are rounded up to 4 px and each picture keeps the 8 sizes it made last, which bounds the cache
// while a window is dragged. A picture's first size is made when first asked for. With background
// rasterizing on (windowed runs), a further size is made on a background thread while the nearest
// size made so far stands in, so sizes in motion (a growing bar, a scale animation) cost no frame;
// off (headless runs, tests), every size is made when asked for and one command gives one picture.
// PNG is loaded once at its own size. Lookups of a cached size allocate nothing, and neither does
// uploading a size made in the background.
// A texture no screen draws any more is released: once a scene load has made a new screen, what
// the new screen does not ask for goes after a few seconds (going back and forth makes nothing
// again), and a picture left with no texture is forgotten. The renderer's frames look for such
// textures once a second and release them one picture a frame; a scene load releases them all
// (headless runs draw few frames).
#include <cstdint>
#include <memory>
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
  // A picture outside the root by name: a PNG or JPEG file (a downloaded cover kept on the device),
  // drawn, released and read again like the root's pictures, but kept while its file is gone.
  // `decoded`, a texture already made of the file, is the picture until it is released. A new
  // root forgets the names.
  static void AddFile(const std::string& name, std::string path, std::shared_ptr<Texture> decoded = nullptr);
  static void SetBackgroundRasterizing(bool enabled);
  // Uploads the sizes the background thread has finished and releases the textures not drawn
  // lately; the renderer calls it before drawing a frame, so no texture handed out during a frame
  // goes away in it.
  static void TakeFinishedPictures();
  // Blocks until the background thread has nothing left to do (tests).
  static void WaitForBackgroundRasterizing();
  // Forgets every texture (the renderer that made them is closing).
  static void Clear();
  static int TextureCount();
  // Sizes rasterised on the main thread so far: a picture's first size, and every size while
  // background rasterizing is off. Each is logged at debug level with its name, size and time.
  static std::int64_t SizesMadeOnMainThread();
};

}  // namespace engine
