#pragma once
// UTF-8 text in its rectangle: word wrap, alignment, line spacing, and (with richText) the tags
// <b>...</b> and <i>...</i>. Glyphs are drawn white and tinted, so a colour change costs nothing;
// the text is laid out again only when its content, size, style or wrap width change, at the
// canvas's pixel size (scale tweens stretch the laid-out text instead of laying it out again).
// A Text on an object without a RectTransform is a label in the world (on a tile): it is centred
// on its object's position, drawn through the main camera over the sprites, and its fontSize
// counts hundredths of a world unit.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/FontLibrary.h"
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

  Text() { raycastTarget = false; }
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  // The unwrapped width and the height of the text at its font size, in canvas units.
  float preferredWidth();
  float preferredHeight();
  int lineCount() const { return static_cast<int>(lines_.size()); }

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
  void DrawInWorld(const class Camera& camera);
  LayoutKey KeyFor(float pixelsPerUnit, float wrapWidthPixels) const;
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
};

}  // namespace engine
