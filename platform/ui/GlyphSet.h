#pragma once
// The glyphs of one font style and pixel size, each rasterised once into its own texture (and its
// rim when outlined), for a text whose value changes often such as a score: a new value is placed
// from the glyphs' advances, with no rasterising, no texture made and no allocation. The digits
// are made with the set, so a counter is ready before its first change.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/FontLibrary.h"

namespace engine {

class Texture;

class GlyphSet {
 public:
  struct Glyph {
    std::uint32_t codepoint = 0;
    std::shared_ptr<Texture> body;
    std::shared_ptr<Texture> rim;   // outlinePixels bigger on every side; null without outline
    std::int64_t advance = 0;       // in 1/64 pixels, as the font engine advances within a string
    int inkLeft = 0, inkRight = 0;  // the ink's extent from the pen, in pixels
    bool symbols = false;           // from the symbols font
  };

  // Keeps the glyphs made so far when the font and sizes are the same; otherwise starts again,
  // making the digits and `prepared` (UTF-8) at once. Without a renderer only measures.
  void Use(FontStyle style, int pixelSize, int outlinePixels, std::string_view prepared);
  // Made on first use.
  const Glyph& Get(std::uint32_t codepoint);
  int lineHeight() const { return lineHeight_; }
  int outlinePixels() const { return outlinePixels_; }

 private:
  Glyph Make(std::uint32_t codepoint) const;

  FontStyle style_ = FontStyle::Normal;
  int pixelSize_ = 0;  // 0: not used yet
  int outlinePixels_ = 0;
  int lineHeight_ = 0;
  std::vector<Glyph> glyphs_;  // a dozen or two: looked up in order
};

}  // namespace engine
