#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {

constexpr int kSizeStep = 4;
constexpr std::size_t kSizesPerPicture = 8;

struct SizedTexture {
  int width, height;
  std::shared_ptr<Texture> texture;
};

struct Entry {
  bool missing = false;
  RsvgHandle* svg = nullptr;        // parsed once, rasterised per size
  std::shared_ptr<Texture> bitmap;  // PNG
  std::vector<SizedTexture> sizes;  // most recent last
};

struct CacheState {
  std::string root = "assets";
  std::unordered_map<std::string, Entry> entries;
};

CacheState& S() {
  static CacheState state;
  return state;
}

std::string Resolve(const std::string& source, bool& isSvg) {
  namespace fs = std::filesystem;
  if (source.empty() || source.find("..") != std::string::npos || source.front() == '/') return {};
  const fs::path base = fs::path(S().root) / source;
  for (const char* ext : {".svg", ".png", ".jpg"}) {
    fs::path p = base;
    p += ext;
    if (fs::is_regular_file(p)) {
      isSvg = std::string(ext) == ".svg";
      return p.string();
    }
  }
  if (fs::is_regular_file(base)) {
    isSvg = base.extension() == ".svg";
    return base.string();
  }
  return {};
}

void Forget(Entry& e) {
  if (e.svg) g_object_unref(e.svg);
  e.svg = nullptr;
}

std::shared_ptr<Texture> Rasterize(RsvgHandle* svg, int w, int h) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  GError* error = nullptr;
  rsvg_handle_render_document(svg, cr, &viewport, &error);
  if (error) {
    Log::Error(std::string("Cannot draw SVG: ") + error->message);
    g_error_free(error);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // Cairo keeps premultiplied alpha; SDL blends straight alpha.
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  bool opaque = true;
  for (int y = 0; y < h; ++y) {
    auto* px = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = px[x];
      const std::uint32_t a = p >> 24;
      if (a != 255) opaque = false;
      if (a == 0 || a == 255) continue;
      auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
      px[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
  }
  SDL_Surface* sdlSurface =
      SDL_CreateRGBSurfaceWithFormatFrom(data, w, h, 32, stride, SDL_PIXELFORMAT_ARGB8888);
  auto texture = Texture::FromSurface(sdlSurface);
  if (texture) texture->SetOpaque(opaque);
  if (sdlSurface) SDL_FreeSurface(sdlSurface);
  cairo_surface_destroy(surface);
  return texture;
}

Entry& Load(const std::string& source) {
  auto& entries = S().entries;
  if (auto it = entries.find(source); it != entries.end()) return it->second;
  Entry& e = entries[source];
  bool isSvg = false;
  const std::string path = Resolve(source, isSvg);
  if (path.empty()) {
    Log::Error("Picture not found: " + source);
    e.missing = true;
    return e;
  }
  if (isSvg) {
    GError* error = nullptr;
    e.svg = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!e.svg) {
      Log::Error("Cannot read SVG " + path + ": " + (error ? error->message : "unknown error"));
      if (error) g_error_free(error);
      e.missing = true;
    }
  } else {
    SDL_Surface* surface = IMG_Load(path.c_str());
    e.bitmap = Texture::FromSurface(surface);
    if (surface) SDL_FreeSurface(surface);
    if (!e.bitmap) {
      Log::Error("Cannot read picture " + path);
      e.missing = true;
    }
  }
  return e;
}

int RoundUp(int v) {
  return std::max(kSizeStep, (v + kSizeStep - 1) / kSizeStep * kSizeStep);
}

}  // namespace

void TextureCache::SetRoot(std::string folder) {
  Clear();
  S().root = std::move(folder);
}

const std::string& TextureCache::root() {
  return S().root;
}

Texture* TextureCache::Get(const std::string& source, int pixelWidth, int pixelHeight) {
  Entry& e = Load(source);
  if (e.missing) return nullptr;
  if (e.bitmap) return e.bitmap.get();
  const int w = RoundUp(pixelWidth), h = RoundUp(pixelHeight);
  for (std::size_t i = 0; i < e.sizes.size(); ++i)
    if (e.sizes[i].width == w && e.sizes[i].height == h) return e.sizes[i].texture.get();
  auto texture = Rasterize(e.svg, w, h);
  if (!texture) return nullptr;
  if (e.sizes.size() >= kSizesPerPicture) e.sizes.erase(e.sizes.begin());
  e.sizes.push_back({w, h, texture});
  return texture.get();
}

bool TextureCache::Exists(const std::string& source) {
  bool isSvg = false;
  return !Resolve(source, isSvg).empty();
}

void TextureCache::Clear() {
  for (auto& [name, e] : S().entries) Forget(e);
  S().entries.clear();
}

int TextureCache::TextureCount() {
  int n = 0;
  for (auto& [name, e] : S().entries) n += static_cast<int>(e.sizes.size()) + (e.bitmap ? 1 : 0);
  return n;
}

}  // namespace engine
