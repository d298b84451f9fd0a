/*
 * Draws rectangles, textures and triangle fans through SDL into one target, kept in a single
 * static state. Opening a target closes the previous one first, then publishes the pixel size to
 * Screen. A frame starts with Clear, which also drops leftover clips, goes on with drawing calls
 * from back to front, and ends with Present. Filled rectangles and texture copies are rounded to
 * whole pixels, while geometry keeps its fractional vertices. The clip stack holds rectangles
 * already cut to their parents, so SDL needs only its top.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"

namespace engine {
namespace {

struct RendererState {
  SDL_Renderer* renderer = nullptr;
  // Owned here and freed after the renderer that draws into it; being non-null is also how Present
  // knows there is no window.
  SDL_Surface* offscreen = nullptr;  // headless target
  bool software = true;
  bool vsync = false;
  std::vector<SDL_Rect> clips;  // reused: no allocation per frame
  std::vector<Vertex> fan;
  std::vector<int> fanIndices;
};

RendererState& S() {
  static RendererState state;
  return state;
}

std::uint8_t Byte(float v) {
  // Clamped before the cast, since a value above 1 would wrap round in eight bits; 0.5 gives
  // 127.5, rounded to 128.
  return static_cast<std::uint8_t>(std::lround(mathf::Clamp01(v) * 255.0f));
}

SDL_Rect ToPixels(const Rect& r) {
  // Rounds outwards so a clip keeps each pixel it touches: x 10.3 with width 5 spans 10 to 16, 6
  // pixels wide.
  const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void ApplyClip() {
  auto& s = S();
  if (s.clips.empty())
    SDL_RenderSetClipRect(s.renderer, nullptr);
  else
    SDL_RenderSetClipRect(s.renderer, &s.clips.back());
}

// Whole pixels, by rounding each edge: two rectangles that share an edge share its pixel column.
// The software renderer would otherwise cut the position and the size down separately, which
// opens a one-pixel seam between the slices of a stretched picture.
SDL_FRect PixelEdges(const Rect& r) {
  // With x 10.4 and width 5.2 the edges round to 10 and 16; a neighbour starting at 15.6 also
  // begins at 16.
  const float left = std::round(r.x), top = std::round(r.y);
  return {left, top, std::round(r.x + r.width) - left, std::round(r.y + r.height) - top};
}

}  // namespace

bool Renderer::OpenOffscreen(int width, int height) {
  Close();
  auto& s = S();
  s.offscreen = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s.offscreen) s.renderer = SDL_CreateSoftwareRenderer(s.offscreen);
  if (!s.renderer) {
    Log::Error(std::string("Cannot create the offscreen renderer: ") + SDL_GetError());
    // Frees the surface when only the renderer failed. The error is logged first, before further
    // SDL calls can replace it.
    Close();
    return false;
  }
  s.software = true;
  s.vsync = false;
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  if (!(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG)) Log::Warning("PNG decoding is not available");
  UpdateOutputSize();
  return true;
}

bool Renderer::OpenWindow(SDL_Window* window) {
  Close();
  auto& s = S();
  s.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) {
    Log::Error(std::string("Cannot create a renderer for the window: ") + SDL_GetError());
    return false;
  }
  // The flags are read back because the renderer obtained may be the software fallback, which was
  // requested without vsync.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(s.renderer, &info);
  s.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  s.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  Log::Info(std::string("Renderer: ") + info.name + (s.vsync ? " with vsync" : " without vsync"));
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  UpdateOutputSize();
  return true;
}

void Renderer::Close() {
  auto& s = S();
  TextureCache::Clear();  // textures belong to the renderer that made them
  // The renderer goes before its surface, because a software renderer keeps pointing at the
  // surface it draws into. Nulling both pointers lets Close run again harmlessly, as both Open
  // methods do on entry.
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.offscreen) SDL_FreeSurface(s.offscreen);
  s.renderer = nullptr;
  s.offscreen = nullptr;
  s.clips.clear();
}

bool Renderer::IsOpen() {
  return S().renderer != nullptr;
}
SDL_Renderer* Renderer::sdl() {
  return S().renderer;
}
bool Renderer::isSoftware() {
  return S().software;
}
bool Renderer::hasVsync() {
  return S().vsync;
}

void Renderer::UpdateOutputSize() {
  int w = 0, h = 0;
  // A failed query or a zero side leaves Screen at its last size.
  if (S().renderer && SDL_GetRendererOutputSize(S().renderer, &w, &h) == 0 && w > 0 && h > 0)
    Screen::SetSize(w, h);
}

void Renderer::Clear(Color c, bool fill) {
  auto& s = S();
  if (!s.renderer) return;
  // Clips are dropped even when fill is false, so a push without its pop cannot cut into the next
  // frame.
  s.clips.clear();
  ApplyClip();
  if (!fill) return;
  // The colour's own alpha is ignored: the background is written as opaque.
  SDL_SetRenderDrawColor(s.renderer, Byte(c.r), Byte(c.g), Byte(c.b), 255);
  SDL_RenderClear(s.renderer);
}

void Renderer::Present() {
  if (S().renderer && !S().offscreen) SDL_RenderPresent(S().renderer);
}

bool Renderer::SaveScreenshot(const std::string& path) {
  auto& s = S();
  if (!s.renderer) {
    Log::Error("Cannot save a screenshot: nothing is drawn");
    return false;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(s.renderer, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // The chain stops at the first failure, so a null surface is never dereferenced and no file is
  // written from pixels that could not be read.
  bool ok =
      shot &&
      SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
      IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) Log::Error("Cannot save the screenshot " + path + ": " + SDL_GetError());
  if (shot) SDL_FreeSurface(shot);
  return ok;
}

Color Renderer::ReadPixel(int x, int y) {
  std::uint32_t pixel = 0;
  SDL_Rect r{x, y, 1, 1};
  if (!S().renderer || SDL_RenderReadPixels(S().renderer, &r, SDL_PIXELFORMAT_RGBA32, &pixel, 4) != 0)
    return Color::Clear();
  // RGBA32 names the order of bytes in memory, so these are red, green, blue and alpha on either
  // endianness.
  const auto* b = reinterpret_cast<const std::uint8_t*>(&pixel);
  return {b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f, b[3] / 255.0f};
}

void Renderer::FillRect(const Rect& r, Color c) {
  auto& s = S();
  if (!s.renderer || c.a <= 0.0f) return;
  SDL_SetRenderDrawColor(s.renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
  const SDL_FRect rect = PixelEdges(r);
  // A thin rectangle can round away: x 10.1 with width 0.3 has both edges at 10, so nothing is
  // drawn.
  if (rect.w <= 0.0f || rect.h <= 0.0f) return;
  SDL_RenderFillRectF(s.renderer, &rect);
}

void Renderer::DrawTexture(const Texture& texture, const Rect& r, Color tint, const Rect* uv, bool flipX,
                           bool flipY, float angleDegrees) {
  auto& s = S();
  if (!s.renderer || tint.a <= 0.0f) return;
  SDL_Texture* t = texture.sdl();
  // Colour, alpha and blend mode stay on the SDL texture after a draw, so they are set again each
  // time instead of relying on the last caller.
  SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
  SDL_SetTextureAlphaMod(t, Byte(tint.a));
  SDL_SetTextureBlendMode(t, texture.opaque() && tint.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_Rect source{0, 0, texture.width(), texture.height()};
  if (uv) {
    // The part is rounded to whole texels: 0.25 of a 64-pixel side is 16, while a width of 0.005
    // becomes 0 and draws nothing.
    source = {static_cast<int>(std::lround(uv->x * texture.width())),
              static_cast<int>(std::lround(uv->y * texture.height())),
              static_cast<int>(std::lround(uv->width * texture.width())),
              static_cast<int>(std::lround(uv->height * texture.height()))};
    if (source.w <= 0 || source.h <= 0) return;
  }
  const SDL_FRect dest = PixelEdges(r);
  if (dest.w <= 0.0f || dest.h <= 0.0f) return;
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // The plain copy serves the common case; the other call turns the picture clockwise about the
  // centre of dest, which the null point selects.
  if (flip == 0 && angleDegrees == 0.0f)
    SDL_RenderCopyF(s.renderer, t, &source, &dest);
  else
    SDL_RenderCopyExF(s.renderer, t, &source, &dest, angleDegrees, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

Rect Renderer::SnapToTexture(const Texture& texture, const Rect& r) {
  const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
  // A difference of exactly 4 still snaps. A 104 x 52 texture wanted at 100 x 50 from (10, 10) is
  // drawn from (8, 9) at its own size.
  if (std::fabs(w - r.width) > 4.0f || std::fabs(h - r.height) > 4.0f) return r;
  return {std::round(r.x + (r.width - w) * 0.5f), std::round(r.y + (r.height - h) * 0.5f), w, h};
}

void Renderer::DrawGeometry(const Texture* texture, const Vertex* v, int count, const int* indices,
                            int indexCount) {
  auto& s = S();
  if (!s.renderer || count <= 0) return;
  SDL_Texture* t = texture ? texture->sdl() : nullptr;
  if (t) {
    // The tint is in the vertices here; a tint left by DrawTexture would multiply with it.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  constexpr int stride = sizeof(Vertex);
  // Each pointer addresses a field of the first vertex and the stride steps to the next. The four
  // colour bytes must stay adjacent in r, g, b, a order to be read as SDL_Color.
  SDL_RenderGeometryRaw(s.renderer, t, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride,
                        t ? &v->u : nullptr, stride, count, indices, indexCount, sizeof(int));
}

void Renderer::DrawRadial(const Texture* texture, const Rect& r, Color tint, float startDegrees,
                          float sweepDegrees) {
  auto& s = S();
  if (!s.renderer || sweepDegrees <= 0.0f || tint.a <= 0.0f) return;
  // More than a full turn would overlap itself and blend a translucent tint twice.
  sweepDegrees = std::min(sweepDegrees, 360.0f);
  const Vertex base{0, 0, Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a), 0, 0};
  auto point = [&](float degrees) {
    // On the unit square's edge in the direction of the angle; the square's corners are at 45 + 90k,
    // so sampling every 45-degree boundary makes every fan edge run exactly along a side.
    const float rad = degrees * mathf::kPi / 180.0f;
    const float dx = std::sin(rad), dy = -std::cos(rad);
    // Stretches the unit direction until its longer component is 0.5, which lands on the square's
    // side: 90 degrees gives (1, 0.5) and 45 the corner (1, 0). The divisor cannot be zero, since
    // sine and cosine never vanish together.
    const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    Vertex v = base;
    v.u = 0.5f + dx * t;
    v.v = 0.5f + dy * t;
    v.x = r.x + v.u * r.width;
    v.y = r.y + v.v * r.height;
    return v;
  };
  s.fan.clear();
  s.fanIndices.clear();
  Vertex center = base;
  center.u = center.v = 0.5f;
  center.x = r.x + r.width * 0.5f;
  center.y = r.y + r.height * 0.5f;
  s.fan.push_back(center);
  s.fan.push_back(point(startDegrees));
  const float end = startDegrees + sweepDegrees;
  // The first boundary strictly after the start, so no point repeats. From 30 over 100 degrees the
  // rim points are 30, 45, 90 and 130, making three triangles around the centre.
  float next = (std::floor(startDegrees / 45.0f) + 1.0f) * 45.0f;
  for (; next < end; next += 45.0f) s.fan.push_back(point(next));
  s.fan.push_back(point(end));
  for (int i = 1; i + 1 < static_cast<int>(s.fan.size()); ++i) {
    s.fanIndices.push_back(0);
    s.fanIndices.push_back(i);
    s.fanIndices.push_back(i + 1);
  }
  DrawGeometry(texture, s.fan.data(), static_cast<int>(s.fan.size()), s.fanIndices.data(),
               static_cast<int>(s.fanIndices.size()));
}

void Renderer::PushClip(const Rect& screen) {
  auto& s = S();
  if (!s.renderer) return;
  SDL_Rect clip = ToPixels(screen);
  if (!s.clips.empty()) {
    SDL_Rect out{};
    // Rectangles that do not meet become an empty clip, which the next step turns into one pixel
    // outside the target.
    if (!SDL_IntersectRect(&clip, &s.clips.back(), &out)) out = {clip.x, clip.y, 0, 0};
    clip = out;
  }
  // SDL treats an empty clip as "no clip"; a 0-size clip must still hide everything.
  if (clip.w <= 0 || clip.h <= 0) clip = {-2, -2, 1, 1};
  // Hidden clips are pushed too, so every push on an open renderer has an entry for its pop.
  s.clips.push_back(clip);
  ApplyClip();
}

void Renderer::PopClip() {
  auto& s = S();
  if (!s.renderer || s.clips.empty()) return;
  // The entry below was already intersected when pushed, so restoring it needs no recalculation.
  s.clips.pop_back();
  ApplyClip();
}

}  // namespace engine
