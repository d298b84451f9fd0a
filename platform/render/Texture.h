#pragma once
// A picture uploaded to the renderer. Owns its SDL texture; width and height are in pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Texture {
 public:
  Texture(SDL_Texture* texture, int width, int height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* sdl() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Every pixel fully opaque: drawn without blending while untinted in alpha, which the software
  // renderer copies several times faster than it blends.
  bool opaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  // The pixels of every texture alive now and the most there were at once, in bytes (4 per pixel).
  static std::int64_t LiveBytes();
  static std::int64_t PeakBytes();

  // Uploads a surface (any pixel format) to the current renderer; null when there is no renderer.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
  // Decodes PNG or JPEG bytes (a download, a cache file); null with an error log when they are not a picture.
  static std::shared_ptr<Texture> FromEncodedBytes(const std::vector<unsigned char>& bytes);
  // The same, cut to the largest centred square first (covers and avatars).
  static std::shared_ptr<Texture> FromEncodedBytesSquare(const std::vector<unsigned char>& bytes);

 private:
  SDL_Texture* texture_;
  int width_;
  int height_;
  bool opaque_ = false;
};

}  // namespace engine
