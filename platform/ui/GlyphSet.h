#pragma once
// The glyphs of one font style and pixel size, each rasterised once into its own texture (and its
// rim when outlined), for a text whose value changes often such as a score: a new value is placed
// from the glyphs' advances, with no rasterising, no texture made and no allocation. The digits
// are made with the set, so a counter is ready before its first change. Texts of the same style
// and size share one set (the pooled tiles' labels: one set, not one per tile).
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

  // The set alive for that style and sizes, else a new one; without a renderer one that only
  // measures (and a later one with the renderer open makes textures).
  static std::shared_ptr<GlyphSet> Shared(FontStyle style, int pixelSize, int outlinePixels);
  GlyphSet(FontStyle style, int pixelSize, int outlinePixels);
  bool Is(FontStyle style, int pixelSize, int outlinePixels) const;
  // Makes the glyphs of `chars` (UTF-8) that are not made yet.
  void Prepare(std::string_view chars);
  // Made on first use.
  const Glyph& Get(std::uint32_t codepoint);
  int lineHeight() const { return lineHeight_; }
  int outlinePixels() const { return outlinePixels_; }

 private:
  Glyph Make(std::uint32_t codepoint) const;

  FontStyle style_;
  int pixelSize_;
  int outlinePixels_;
  bool textured_;  // the renderer was open when it was made
  int lineHeight_ = 0;
  std::vector<Glyph> glyphs_;  // a dozen or two: looked up in order
};

}  // namespace engine
