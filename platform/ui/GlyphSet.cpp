/*
 * Measures and rasterises single glyphs so that changing text can be assembled from ready parts.
 * Shared finds or makes a set, the constructor fills in the digits, and Get adds other glyphs as
 * they are asked for through Make. Whether a set carries textures is fixed at construction by the
 * renderer's state, and that state is part of the match when a set is looked up.
 */
#include "platform/ui/GlyphSet.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Utf8.h"

namespace engine {
namespace {

constexpr std::string_view kDigits = "0123456789";

int WidthOf(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// Drawn in white, so multiplying by a colour later gives exactly that colour. The surface belongs
// to this function and is freed once the texture has been made from it.
std::shared_ptr<Texture> Rasterise(TTF_Font* font, std::uint32_t cp) {
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
  std::shared_ptr<Texture> texture = Texture::FromSurface(surface);
  if (surface) SDL_FreeSurface(surface);
  return texture;
}

}  // namespace

// The list holds weak pointers, so a set dies with its last user. Expired entries are erased
// first, which is why the result of lock() can be used below without a null check.
std::shared_ptr<GlyphSet> GlyphSet::Shared(FontStyle style, int pixelSize, int outlinePixels) {
  static std::vector<std::weak_ptr<GlyphSet>> alive;
  std::erase_if(alive, [](const std::weak_ptr<GlyphSet>& set) { return set.expired(); });
  for (const std::weak_ptr<GlyphSet>& weak : alive)
    if (std::shared_ptr<GlyphSet> set = weak.lock(); set->Is(style, pixelSize, outlinePixels)) return set;
  auto set = std::make_shared<GlyphSet>(style, pixelSize, outlinePixels);
  alive.push_back(set);
  return set;
}

GlyphSet::GlyphSet(FontStyle style, int pixelSize, int outlinePixels)
    : style_(style), pixelSize_(pixelSize), outlinePixels_(outlinePixels), textured_(Renderer::IsOpen()) {
  TTF_Font* main = FontLibrary::Get(style, pixelSize);
  // Without a font the pixel size stands in for the line height.
  lineHeight_ = main ? TTF_FontLineSkip(main) : pixelSize;
  glyphs_.reserve(32);
  // Needs textured_, which the initialiser list has already set, because Make reads it.
  Prepare(kDigits);
}

bool GlyphSet::Is(FontStyle style, int pixelSize, int outlinePixels) const {
  return style == style_ && pixelSize == pixelSize_ && outlinePixels == outlinePixels_ &&
         textured_ == Renderer::IsOpen();
}

void GlyphSet::Prepare(std::string_view chars) {
  // The loop has no step of its own: NextCodepoint moves i past the bytes it reads.
  for (std::size_t i = 0; i < chars.size();) Get(utf8::NextCodepoint(chars, i));
}

// The reference points into glyphs_. The reserved 32 places keep it valid while the set stays
// within them; growth beyond that moves the glyphs.
const GlyphSet::Glyph& GlyphSet::Get(std::uint32_t codepoint) {
  for (const Glyph& g : glyphs_)
    if (g.codepoint == codepoint) return g;
  return glyphs_.emplace_back(Make(codepoint));
}

GlyphSet::Glyph GlyphSet::Make(std::uint32_t codepoint) const {
  Glyph g;
  g.codepoint = codepoint;
  TTF_Font* main = FontLibrary::Get(style_, pixelSize_);
  // A character the main font lacks switches to the symbols font. With no main font the flag stays
  // false and the glyph is returned below with zero advance and no textures.
  g.symbols = main && !TTF_GlyphIsProvided32(main, codepoint);
  TTF_Font* font = g.symbols ? FontLibrary::Symbols(pixelSize_) : main;
  if (!font) return g;
  // The advance within a string, to the 1/64 pixel: the 65th copy of a glyph starts exactly 64
  // advances after the first, with the same fraction, so the two widths differ by 64 advances.
  std::string one;
  utf8::Append(one, codepoint);
  std::string many;
  for (int i = 0; i < 65; ++i) many += one;
  // For an advance of 10.25 pixels the widths differ by 64 * 10.25 = 656, which read as 1/64
  // pixels is 10.25 again.
  g.advance = WidthOf(font, many) - WidthOf(font, one);
  int miny = 0, maxy = 0, advance = 0;
  TTF_GlyphMetrics32(font, codepoint, &g.inkLeft, &g.inkRight, &miny, &maxy, &advance);
  // A set made without a renderer stops here, with its metrics filled in.
  if (!textured_) return g;
  g.body = Rasterise(font, codepoint);
  if (outlinePixels_ > 0) {
    TTF_SetFontOutline(font, outlinePixels_);  // the shared font is put back at once
    g.rim = Rasterise(font, codepoint);
    TTF_SetFontOutline(font, 0);
  }
  return g;
}

}  // namespace engine
