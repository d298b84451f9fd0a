#pragma once
// UTF-8 text in its rectangle: word wrap, alignment, line spacing, and (with richText) the tags
// <b>...</b> and <i>...</i>. Glyphs are drawn white and tinted, so a colour change costs nothing;
// the text is laid out again only when its content, size, style or wrap width change, at the
// canvas's pixel size (scale tweens stretch the laid-out text instead of laying it out again).
// A Text on an object without a RectTransform is a label in the world (on a tile): it is centred
// on its object's position, drawn through the main camera over the sprites, and its fontSize
// counts hundredths of a world unit. A text that changes often (a score) can be drawn glyph by
// glyph instead (drawnByGlyph).
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphSet.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Texture;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  float fontSize = 48.0f;  // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1.0f;
  // Without wrap: shrinks the font (down to minFontSize) until the longest line fits the width.
  bool bestFit = false;
  float minFontSize = 24.0f;
  // A rim around every glyph, so the text reads over both dark tiles and light backgrounds.
  Color outlineColor = Color::White();
  float outlineWidth = 0.0f;  // canvas units; 0: none
  // For a value that changes often (a score, a streak): drawn glyph by glyph from textures made
  // once per glyph, so a new value costs no rasterising, no texture and no allocation. One line in
  // the text's style, no tags, wrap or shrinking to fit. The digits and `preparedGlyphs` are made
  // when the text is first drawn or prepared.
  bool drawnByGlyph = false;
  std::string preparedGlyphs;

  Text() { raycastTarget = false; }
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  // The unwrapped width and the height of the text at its font size, in canvas units.
  float preferredWidth();
  float preferredHeight();
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // Makes what the text needs to be drawn (its laid-out textures, or its glyphs) now, at the size
  // it will be drawn: for a text hidden until play shows it, so that frame rasterises nothing.
  // Needs the renderer (else nothing).
  void Prepare();

  void Draw(UIDrawContext& context, const UIFrame& frame, const Rect& screenRect) override;
  void OnEnable() override;
  void OnDisable() override;

  // Draws every enabled label in the world (called before the canvases).
  static void DrawWorldTexts();

 private:
  struct Segment {
    std::string text;
    FontStyle style;
    bool symbols;
    float x = 0, width = 0;  // pixels from the line's start
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Texture> outline;  // the glyphs' rim, outlinePixels bigger on every side
  };
  struct Line {
    std::vector<Segment> segments;
    float width = 0;
  };
  struct LayoutKey {
    std::string text;
    int pixelSize = 0;
    FontStyle style = FontStyle::Normal;
    int wrapWidth = 0;  // 0: no wrap
    bool rich = true;
    int outlinePixels = 0;
    bool operator==(const LayoutKey&) const = default;
  };

  void Layout(const LayoutKey& key, bool makeTextures);
  // The glyph set at this scale, made or kept.
  GlyphSet& GlyphsAt(float pixelsPerUnit);
  // Draws a text drawn by glyph `offset` pixels (unscaled) from `origin`, scaled by sx, sy; in a
  // canvas with its rim and on whole pixels when unscaled, as a laid-out text is drawn.
  void DrawGlyphs(UIDrawContext& context, Vector2 origin, Vector2 offset, float sx, float sy, Color c,
                  bool inCanvas, const Rect& gradientRect);
  int PixelSize(float pixelsPerUnit) const;
  int OutlinePixels(float pixelsPerUnit) const;
  // The scale a world label is drawn at, or 0 without a camera.
  static float WorldPixelsPerUnit(const class Camera& camera);
  void DrawInWorld(const class Camera& camera);
  LayoutKey KeyFor(float pixelsPerUnit, float wrapWidthPixels) const;
  // The key a canvas text is drawn with in a box `boxPixels` wide.
  LayoutKey DrawKey(float pixelsPerUnit, float boxPixels);
  // The key with the font shrunk to fit boxPixels wide (measured once per text and width).
  LayoutKey FittedKey(LayoutKey key, float boxPixels, float pixelsPerUnit);

  std::string text_;
  LayoutKey built_;
  bool texturesBuilt_ = false;
  std::vector<Line> lines_;
  float lineHeight_ = 0;
  float pixelsPerUnit_ = 0;  // of the last layout
  LayoutKey fitFor_;         // the unshrunk key the fitted size was measured for
  int fitBox_ = -1;
  int fitPixels_ = 0;
  std::shared_ptr<GlyphSet> glyphs_;  // drawnByGlyph only
};

}  // namespace engine
