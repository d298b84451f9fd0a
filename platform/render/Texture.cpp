/*
 * Turns encoded pictures or SDL surfaces into textures and keeps a running total of their pixel
 * bytes. Both decoding paths end in FromSurface, which needs an open renderer. The constructor
 * adds to the total and the destructor subtracts the same amount; the counters have no lock, so
 * textures must be made and destroyed on the main thread.
 */
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

SDL_Surface* Decode(const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close the stream, on failure as well. The stream reads the caller's
  // bytes in place.
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) Log::Error(std::string("Cannot decode picture: ") + IMG_GetError());
  return surface;
}

// Textures belong to the renderer, which only the main thread uses.
std::int64_t liveTextureBytes = 0;
std::int64_t peakTextureBytes = 0;

std::int64_t PixelBytes(int width, int height) {
  // Widened before multiplying, so large sizes do not overflow an int.
  return static_cast<std::int64_t>(width) * height * 4;
}

}  // namespace

Texture::Texture(SDL_Texture* texture, int width, int height)
    : texture_(texture), width_(width), height_(height) {
  liveTextureBytes += PixelBytes(width_, height_);
  peakTextureBytes = std::max(peakTextureBytes, liveTextureBytes);
}

Texture::~Texture() {
  if (texture_) SDL_DestroyTexture(texture_);
  liveTextureBytes -= PixelBytes(width_, height_);
}

std::int64_t Texture::LiveBytes() {
  return liveTextureBytes;
}

std::int64_t Texture::PeakBytes() {
  return peakTextureBytes;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
  SDL_Renderer* renderer = Renderer::sdl();
  // A null surface is accepted, so a failed Decode can be passed straight in.
  if (!renderer || !surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  if (!texture) {
    Log::Error(std::string("Cannot create texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return std::make_shared<Texture>(texture, surface->w, surface->h);
}

std::shared_ptr<Texture> Texture::FromEncodedBytes(const std::vector<unsigned char>& bytes) {
  SDL_Surface* surface = Decode(bytes);
  auto texture = FromSurface(surface);
  // The upload copied the pixels, so the surface is no longer needed.
  if (surface) SDL_FreeSurface(surface);
  return texture;
}

std::shared_ptr<Texture> Texture::FromEncodedBytesSquare(const std::vector<unsigned char>& bytes) {
  SDL_Surface* surface = Decode(bytes);
  if (!surface) return nullptr;
  const int side = std::min(surface->w, surface->h);
  // Centres the cut: a 300 x 200 picture gives side 200 from x 50, y 0.
  SDL_Rect source{(surface->w - side) / 2, (surface->h - side) / 2, side, side};
  SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  std::shared_ptr<Texture> texture;
  if (square) {
    // Copies alpha unchanged; blending onto the empty square would darken translucent pixels.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface, &source, square, nullptr);
    texture = FromSurface(square);
    SDL_FreeSurface(square);
  }
  SDL_FreeSurface(surface);
  return texture;
}

}  // namespace engine
