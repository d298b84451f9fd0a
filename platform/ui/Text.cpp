/*
 * Turns a string into textured quads in one of two ways. Layout splits it into styled pieces,
 * wraps them into lines of segments and renders a texture per segment, and keeps the result under
 * a LayoutKey so that an unchanged text is not laid out again. With drawnByGlyph, PlaceGlyphs
 * positions ready-made glyph pictures from a GlyphSet instead. Draw serves texts in a canvas,
 * while DrawWorldTexts goes through a list of labels that OnEnable fills and OnDisable empties.
 * Both measure in unscaled pixels first and apply the scale afterwards.
 */
#include "platform/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDrawContext.h"
#include "platform/ui/Utf8.h"

namespace engine {
namespace {

// The unit that wrapping works on. A word that changes style or font in its middle becomes several
// pieces, so a line may break there. A newline piece carries no text.
struct Piece {
  std::string text;
  FontStyle style;
  bool symbols = false;
  bool space = false;
  bool newline = false;
};

FontStyle StyleOf(bool bold, bool italic) {
  return bold && italic ? FontStyle::BoldItalic
         : bold         ? FontStyle::Bold
         : italic       ? FontStyle::Italic
                        : FontStyle::Normal;
}

// Splits rich text into words, spaces and line breaks, each in one style and one font.
void Split(const std::string& text, bool rich, FontStyle base, int px, std::vector<Piece>& out) {
  // The tags switch these two flags, which start from the base style, so a closing tag turns bold
  // off even when the base style is bold.
  bool bold = base == FontStyle::Bold || base == FontStyle::BoldItalic;
  bool italic = base == FontStyle::Italic || base == FontStyle::BoldItalic;
  TTF_Font* main = FontLibrary::Get(base, px);
  auto push = [&](std::string piece, bool symbols, bool space, bool newline) {
    const FontStyle style = StyleOf(bold, italic);
    // Joins a character to the piece before it, so "tile" arrives as one piece. Spaces are kept
    // apart, one piece per space, because they are the places where a line may break.
    if (!out.empty() && !space && !newline && !out.back().space && !out.back().newline &&
        out.back().style == style && out.back().symbols == symbols) {
      out.back().text += piece;
      return;
    }
    out.push_back({std::move(piece), style, symbols, space, newline});
  };
  std::size_t i = 0;
  while (i < text.size()) {
    // A '<' that starts none of the four tags falls through and is drawn as ordinary text. Tags
    // need not be paired, since they only set flags.
    if (rich && text[i] == '<') {
      static constexpr std::pair<const char*, int> kTags[] = {
          {"<b>", 1}, {"</b>", 2}, {"<i>", 3}, {"</i>", 4}};
      bool matched = false;
      for (auto [tag, kind] : kTags)
        if (text.compare(i, std::char_traits<char>::length(tag), tag) == 0) {
          if (kind == 1) bold = true;
          if (kind == 2) bold = false;
          if (kind == 3) italic = true;
          if (kind == 4) italic = false;
          i += std::char_traits<char>::length(tag);
          matched = true;
          break;
        }
      if (matched) continue;
    }
    const std::size_t start = i;
    // Moves i past the whole character, so the bytes between start and i are its UTF-8 form.
    const std::uint32_t cp = utf8::NextCodepoint(text, i);
    std::string bytes = text.substr(start, i - start);
    // A tab counts as one space. A character the main font lacks is marked for the symbol font;
    // without a main font nothing is marked.
    if (cp == '\n')
      push({}, false, false, true);
    else if (cp == ' ' || cp == '\t')
      push(" ", false, true, false);
    else
      push(std::move(bytes), main && !TTF_GlyphIsProvided32(main, cp), false, false);
  }
}

TTF_Font* FontFor(FontStyle style, bool symbols, int px) {
  return symbols ? FontLibrary::Symbols(px) : FontLibrary::Get(style, px);
}

// Room for the labels of a playfield (a tile's, a bonus's) reserved at once: growing while tiles
// come and go was an allocation in a frame of play.
constexpr std::size_t kWorldTextRoom = 64;

// Holds plain pointers that it does not own, so a label has to leave the list in OnDisable before
// it is destroyed.
std::vector<Text*>& WorldTexts() {
  static std::vector<Text*> texts = [] {
    std::vector<Text*> reserved;
    reserved.reserve(kWorldTextRoom);
    return reserved;
  }();
  return texts;
}

// Width in pixels of a string in one font. A missing font, an empty string or a failed measurement
// counts as 0, so such a piece takes no room in its line.
float Measure(const std::string& text, FontStyle style, bool symbols, int px) {
  TTF_Font* font = FontFor(style, symbols, px);
  int w = 0, h = 0;
  if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

// Calls place(glyph, x) for each glyph of `text`, x where its picture starts in pixels from the
// run's start, and returns the run's width, as the font engine lays out a string: the pen moves in
// 1/64 pixels and is floored per glyph, the string's picture spans the ink and the pen's end and is
// moved right by an ink left of its start. The glyphs of one font are one such string; a change of
// font starts another at the width so far, as a new segment of a laid-out text does.
template <class Place>
int PlaceGlyphs(GlyphSet& set, std::string_view text, Place&& place) {
  int segmentX = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = start;
    std::int64_t pen = 0;
    int inkLeft = 0, right = 0;
    bool symbols = false;
    // The first pass finds where the font changes and how far the ink reaches. The glyph that
    // breaks the loop is left unread for the next segment, as end has not moved past it.
    while (end < text.size()) {
      std::size_t next = end;
      const GlyphSet::Glyph& g = set.Get(utf8::NextCodepoint(text, next));
      if (end == start)
        symbols = g.symbols;
      else if (g.symbols != symbols)
        break;
      // The pen keeps its fraction and is floored only for placing: with advances of 650, the
      // second glyph starts at 650 / 64 = 10 and the third at 1300 / 64 = 20.
      const int at = static_cast<int>(pen / 64);
      inkLeft = std::min(inkLeft, at + g.inkLeft);
      right = std::max(right, at + g.inkRight);
      pen += g.advance;
      right = std::max(right, static_cast<int>(pen / 64));
      end = next;
    }
    // The second pass walks the same glyphs again, because the shift by inkLeft is known only once
    // the whole segment has been measured. If the first glyph's ink starts at -2 and nothing lies
    // further left, its picture lands at 0 + 2 + 0 - 2 = 0, the segment's start.
    pen = 0;
    for (std::size_t i = start; i < end;) {
      const GlyphSet::Glyph& g = set.Get(utf8::NextCodepoint(text, i));
      // A glyph's own picture starts at its ink when that lies left of its pen.
      place(g, segmentX - inkLeft + static_cast<int>(pen / 64) + std::min(0, g.inkLeft));
      pen += g.advance;
    }
    segmentX += right - inkLeft;
    start = end;
  }
  return segmentX;
}

}  // namespace

// At least 1, so a tiny scale still asks for a usable font size. A fontSize of 48 at 0.5 pixels
// per unit gives 24.
int Text::PixelSize(float ppu) const {
  return std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
}

// A positive width gives at least one pixel: 0.5 units at a scale of 0.5 would round to 0 and lose
// the rim.
int Text::OutlinePixels(float ppu) const {
  return outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * ppu))) : 0;
}

// Collects what the layout depends on, in whole pixels, so a change that rounds to the same
// numbers does not cause a new layout. Colour, alignment and line spacing are left out because
// they are applied when drawing.
Text::LayoutKey Text::KeyFor(float ppu, float wrapWidthPixels) const {
  LayoutKey key;
  key.text = text_;
  key.pixelSize = PixelSize(ppu);
  key.style = fontStyle;
  // Kept at 1 or more while wrapping, because 0 in the key means no wrap.
  key.wrapWidth = wrap ? std::max(1, static_cast<int>(std::lround(wrapWidthPixels))) : 0;
  key.rich = richText;
  key.outlinePixels = OutlinePixels(ppu);
  return key;
}

// Fetches a set again only when style, size or outline differ from the one held. The reference
// stays good while glyphs_ holds that set, so a later call with another scale may end it.
// preparedGlyphs is read only at such a change.
GlyphSet& Text::GlyphsAt(float ppu) {
  const int size = PixelSize(ppu), outline = OutlinePixels(ppu);
  if (!glyphs_ || !glyphs_->Is(fontStyle, size, outline)) {
    glyphs_ = GlyphSet::Shared(fontStyle, size, outline);
    glyphs_->Prepare(preparedGlyphs);
  }
  return *glyphs_;
}

// Follows the same choices as Draw and DrawInWorld. The keys must be built as they build them, or
// the first drawn frame would find another key and lay the text out again.
void Text::Prepare() {
  if (!Renderer::IsOpen()) return;
  if (RectTransform* rt = rectTransform()) {
    const float ppu = Canvas::scaleFactor();
    if (drawnByGlyph)
      GlyphsAt(ppu);
    else if (!text_.empty())
      Layout(DrawKey(ppu, rt->size().x * ppu), true);
  } else if (const Camera* camera = Camera::main(); camera && WorldPixelsPerUnit(*camera) > 0.0f) {
    const float ppu = WorldPixelsPerUnit(*camera);
    if (drawnByGlyph)
      GlyphsAt(ppu);
    else if (!text_.empty())
      Layout(KeyFor(ppu, 0.0f), true);
  }
}

// Fitting applies only without wrap, as a wrapped text uses the width by breaking lines.
Text::LayoutKey Text::DrawKey(float ppu, float boxPixels) {
  LayoutKey key = KeyFor(ppu, boxPixels);
  if (bestFit && !wrap) key = FittedKey(key, boxPixels, ppu);
  return key;
}

// Pixels per hundredth of a world unit. orthographicSize is half the view's height, so a screen
// 1000 pixels high with size 5 gives 1000 / 10 / 100 = 1. Callers take 0 as nothing to draw.
float Text::WorldPixelsPerUnit(const Camera& camera) {
  if (camera.orthographicSize <= 0.0f) return 0.0f;
  return static_cast<float>(Screen::height) / (2.0f * camera.orthographicSize) / 100.0f;
}

// Needs glyphs_ to be set, so callers go through GlyphsAt first. The rims of the whole text are
// drawn before the bodies, or a glyph's rim would cover part of its neighbour.
void Text::DrawGlyphs(UIDrawContext& context, Vector2 origin, Vector2 offset, float sx, float sy, Color c,
                      bool inCanvas, const Rect& gradientRect) {
  // Unscaled glyphs land on whole pixels: GPU samplers smear half-pixel offsets into stray edges.
  const bool snap = inCanvas && std::fabs(sx - 1.0f) < 1e-3f && std::fabs(sy - 1.0f) < 1e-3f;
  // In the order of the text drawn whole, so a scaled glyph lands on the same pixel.
  auto at = [&](const Texture& t, int x, float lift) {
    // The offset is in unscaled pixels and is scaled together with the glyph's position. lift
    // moves a rim picture up and left by the rim's thickness, so that it surrounds the body.
    Rect r{origin.x + (offset.x + static_cast<float>(x) - lift) * sx, origin.y + (offset.y - lift) * sy,
           static_cast<float>(t.width()) * sx, static_cast<float>(t.height()) * sy};
    if (snap) r = {std::round(r.x), std::round(r.y), r.width, r.height};
    return r;
  };
  const float rim = static_cast<float>(glyphs_->outlinePixels());
  if (inCanvas && rim > 0.0f) {  // world labels have no rim
    // The rim takes the text's opacity as well as its own, so both fade together.
    const Color rimColor{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
    PlaceGlyphs(*glyphs_, text_, [&](const GlyphSet::Glyph& g, int x) {
      if (g.rim) context.DrawQuad(g.rim.get(), at(*g.rim, x, rim), Rect{0, 0, 1, 1}, rimColor);
    });
  }
  PlaceGlyphs(*glyphs_, text_, [&](const GlyphSet::Glyph& g, int x) {
    if (g.body)
      context.DrawQuad(g.body.get(), at(*g.body, x, 0.0f), Rect{0, 0, 1, 1}, c, gradient(), &gradientRect);
  });
}

void Text::Layout(const LayoutKey& key, bool makeTextures) {
  // A layout with textures also serves a call that only measures, but not the other way round. A
  // finished layout has at least one line, so an empty list means none was made yet.
  if (key == built_ && (texturesBuilt_ || !makeTextures) && !lines_.empty()) return;
  built_ = key;
  lines_.clear();
  texturesBuilt_ = false;
  std::vector<Piece> pieces;
  Split(key.text, key.rich, key.style, key.pixelSize, pieces);
  TTF_Font* main = FontLibrary::Get(key.style, key.pixelSize);
  lineHeight_ = main ? static_cast<float>(TTF_FontLineSkip(main)) : static_cast<float>(key.pixelSize);
  // Even an empty text has one line, and two newlines in a row leave an empty line between them.
  lines_.emplace_back();
  // Joins pieces of the same style and font into one segment, which then needs one texture instead
  // of one per word.
  auto addSegment = [&](Line& line, const Piece& p, float width) {
    if (!line.segments.empty() && line.segments.back().style == p.style &&
        line.segments.back().symbols == p.symbols) {
      line.segments.back().text += p.text;
    } else {
      line.segments.push_back({p.text, p.style, p.symbols, line.width, 0, nullptr, nullptr});
    }
    line.width += width;
  };
  for (const Piece& p : pieces) {
    if (p.newline) {
      lines_.emplace_back();
      continue;
    }
    const float width = Measure(p.text, p.style, p.symbols, key.pixelSize);
    Line& line = lines_.back();
    // This also drops spaces at the start of the text and after a line break.
    if (p.space && line.segments.empty()) continue;  // no leading spaces on wrapped lines
    // With a wrap width of 100, a line of 80 and a word of 30 make 110, so the word starts a new
    // line. A word wider than the limit stays whole on a line of its own. Spaces do not cause a
    // break.
    if (key.wrapWidth > 0 && !p.space && !line.segments.empty() && line.width + width > key.wrapWidth) {
      // Adding a line may move the others in memory and leave `line` dangling, so the new line is
      // fetched with back().
      lines_.emplace_back();
      addSegment(lines_.back(), p, width);
      continue;
    }
    addSegment(line, p, width);
  }
  // Merged segments measure a little differently (kerning across pieces): measure them again.
  for (Line& line : lines_) {
    while (!line.segments.empty() && line.segments.back().text == " ") line.segments.pop_back();
    float x = 0;
    for (Segment& s : line.segments) {
      s.x = x;
      s.width = Measure(s.text, s.style, s.symbols, key.pixelSize);
      x += s.width;
    }
    line.width = x;
  }
  // Measuring ends here. With the renderer closed texturesBuilt_ stays false, so a later call that
  // wants textures lays the text out again.
  if (!makeTextures || !Renderer::IsOpen()) return;
  for (Line& line : lines_)
    for (Segment& s : line.segments) {
      TTF_Font* font = FontFor(s.style, s.symbols, key.pixelSize);
      if (!font || s.text.empty()) continue;
      SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.text.c_str(), SDL_Color{255, 255, 255, 255});
      s.texture = Texture::FromSurface(surface);
      if (surface) SDL_FreeSurface(surface);
      if (key.outlinePixels > 0) {
        TTF_SetFontOutline(font, key.outlinePixels);  // the shared font is put back at once
        SDL_Surface* rim = TTF_RenderUTF8_Blended(font, s.text.c_str(), SDL_Color{255, 255, 255, 255});
        TTF_SetFontOutline(font, 0);
        s.outline = Texture::FromSurface(rim);
        if (rim) SDL_FreeSurface(rim);
      }
    }
  texturesBuilt_ = true;
}

// Shrinks the font in proportion to the overflow: 48 pixels with a widest line of 300 in a box of
// 200 gives 48 * 200 / 300 = 32. The result is not taken below minFontSize, so a very long text
// may still stick out. fitFor_ keeps the key from before shrinking, as that is what the next call
// brings.
Text::LayoutKey Text::FittedKey(LayoutKey key, float boxPixels, float ppu) {
  const int box = static_cast<int>(std::lround(boxPixels));
  if (!(key == fitFor_) || box != fitBox_) {
    fitFor_ = key;
    fitBox_ = box;
    Text probe;  // measuring must not drop this text's textures
    probe.Layout(key, false);
    float widest = 0;
    for (const Line& l : probe.lines_) widest = std::max(widest, l.width);
    const int smallest = std::max(1, static_cast<int>(std::lround(minFontSize * ppu)));
    fitPixels_ = widest > boxPixels && widest > 0
                     ? std::max(smallest, static_cast<int>(std::floor(key.pixelSize * boxPixels / widest)))
                     : key.pixelSize;
  }
  key.pixelSize = fitPixels_;
  return key;
}

float Text::preferredWidth() {
  const float ppu = Canvas::scaleFactor();
  LayoutKey key = KeyFor(ppu, 0);
  // With wrap on, KeyFor has turned the width 0 into 1, so it is set back to 0 to measure unbroken
  // lines.
  key.wrapWidth = 0;
  float widest = 0;
  if (key == built_) {
    for (const Line& l : lines_) widest = std::max(widest, l.width);
  } else {
    Text probe;  // measuring must not drop this text's textures
    probe.Layout(key, false);
    for (const Line& l : probe.lines_) widest = std::max(widest, l.width);
  }
  return ppu > 0 ? widest / ppu : 0.0f;
}

// Lays out this text itself at its unshrunk size, so lineCount() matches the height returned. If
// the key differs from the one last built, the textures go and the next Draw makes them again.
float Text::preferredHeight() {
  const float ppu = Canvas::scaleFactor();
  RectTransform* rt = rectTransform();
  Layout(KeyFor(ppu, rt ? rt->size().x * ppu : 0), false);
  return ppu > 0 ? lineHeight_ * lineSpacing * static_cast<float>(lines_.size()) / ppu : 0.0f;
}

void Text::Draw(UIDrawContext& context, const UIFrame& frame, const Rect& screen) {
  if (text_.empty()) return;
  const Color c = DrawnColor(context);
  if (c.a <= 0.0f) return;
  const float ppu = context.pixelsPerUnit;
  // The text was laid out at the unscaled size; scale tweens stretch it.
  const float sx = frame.size.x > 0 ? screen.width / (frame.size.x * ppu) : 1.0f;
  // A frame 100 units high at 0.5 pixels per unit was laid out for 50 pixels; shown 60 pixels high
  // it gives 1.2. An empty frame falls back to 1 to avoid dividing by zero.
  const float sy = frame.size.y > 0 ? screen.height / (frame.size.y * ppu) : 1.0f;
  const int a = static_cast<int>(alignment);
  // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so column 2 and row 1.
  const int column = a % 3, row = a / 3;
  const float boxH = frame.size.y * ppu, boxW = frame.size.x * ppu;
  // A block taller than its box gets a negative offset when centred and sticks out equally above
  // and below.
  auto top = [&](float blockHeight) {
    return row == 0 ? 0 : row == 1 ? (boxH - blockHeight) * 0.5f : boxH - blockHeight;
  };
  auto left = [&](float width) {
    return column == 0 ? 0 : column == 1 ? (boxW - width) * 0.5f : boxW - width;
  };
  if (drawnByGlyph) {
    GlyphSet& set = GlyphsAt(ppu);
    // A pass that places nothing, just to learn the width that alignment needs.
    const auto width = static_cast<float>(PlaceGlyphs(set, text_, [](const GlyphSet::Glyph&, int) {}));
    const float y = top(static_cast<float>(set.lineHeight()) * lineSpacing);
    DrawGlyphs(context, {screen.x, screen.y}, {left(width), y}, sx, sy, c, true, screen);
    return;
  }
  Layout(DrawKey(ppu, frame.size.x * ppu), true);
  const float lineStep = lineHeight_ * lineSpacing;
  float y = top(lineStep * static_cast<float>(lines_.size()));
  const Rect gradientRect = screen;
  const float rim = static_cast<float>(built_.outlinePixels);
  const Color rimColor{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
  for (const Line& line : lines_) {
    const float x0 = left(line.width);
    for (const Segment& s : line.segments) {
      if (!s.texture) continue;
      if (s.outline) {
        // The rim's picture is larger by rim pixels on each side, so it starts that much further
        // left and up. It is drawn first so the body lies over it.
        Rect back{screen.x + (x0 + s.x - rim) * sx, screen.y + (y - rim) * sy,
                  static_cast<float>(s.outline->width()) * sx, static_cast<float>(s.outline->height()) * sy};
        if (std::fabs(sx - 1.0f) < 1e-3f && std::fabs(sy - 1.0f) < 1e-3f)
          back = {std::round(back.x), std::round(back.y), back.width, back.height};
        context.DrawQuad(s.outline.get(), back, Rect{0, 0, 1, 1}, rimColor);
      }
      Rect dest{screen.x + (x0 + s.x) * sx, screen.y + y * sy, static_cast<float>(s.texture->width()) * sx,
                static_cast<float>(s.texture->height()) * sy};
      if (std::fabs(sx - 1.0f) < 1e-3f && std::fabs(sy - 1.0f) < 1e-3f) {
        // Unscaled glyphs land on whole pixels: GPU samplers smear half-pixel offsets into stray edges.
        dest.x = std::round(dest.x);
        dest.y = std::round(dest.y);
      }
      // The gradient spans the whole text rectangle; over dest it would start afresh at every
      // segment.
      context.DrawQuad(s.texture.get(), dest, Rect{0, 0, 1, 1}, c, gradient(), &gradientRect);
    }
    y += lineStep;
  }
}

void Text::OnEnable() {
  if (!GetComponent<RectTransform>()) {
    WorldTexts().push_back(this);
    Canvas::EnsureOverlay();
  }
}

// Runs without checking for a RectTransform, so a label given one after it was enabled is still
// removed.
void Text::OnDisable() {
  std::erase(WorldTexts(), this);
}

// Walks the live list, so nothing called from here may enable or disable a label.
void Text::DrawWorldTexts() {
  Camera* camera = Camera::main();
  if (!camera) return;
  for (Text* t : WorldTexts())
    if (!t->GetComponent<RectTransform>()) t->DrawInWorld(*camera);  // given a rectangle after it was enabled
}

void Text::DrawInWorld(const Camera& camera) {
  const float ppu = WorldPixelsPerUnit(camera);
  if (text_.empty() || color.a <= 0.0f || ppu <= 0.0f) return;
  const Vector3 scale = transform().lossyScale();
  const Vector3 at = camera.WorldToScreenPoint(transform().position());
  UIDrawContext context;
  const Color c = DrawnColor(context);
  // The sign is dropped, so a mirrored parent does not give the quads a negative size.
  const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  if (drawnByGlyph) {
    GlyphSet& set = GlyphsAt(ppu);
    const auto width = static_cast<float>(PlaceGlyphs(set, text_, [](const GlyphSet::Glyph&, int) {}));
    const float height = static_cast<float>(set.lineHeight()) * lineSpacing;
    const Vector2 origin{at.x - width * 0.5f * sx, at.y - height * 0.5f * sy};
    DrawGlyphs(context, origin, {0.0f, 0.0f}, sx, sy, c, false,
               {origin.x, origin.y, width * sx, height * sy});
    return;
  }
  // A world label has no box to fit, so bestFit is not applied here.
  Layout(KeyFor(ppu, 0.0f), true);
  const float lineStep = lineHeight_ * lineSpacing;
  // Starts half the block above the centre: three lines of 20 pixels at scale 1 begin 30 pixels
  // higher.
  float y = at.y - lineStep * static_cast<float>(lines_.size()) * 0.5f * sy;
  for (const Line& line : lines_) {
    const float x0 = at.x - line.width * 0.5f * std::fabs(scale.x);
    for (const Segment& s : line.segments) {
      if (!s.texture) continue;
      const Rect dest{x0 + s.x * std::fabs(scale.x), y,
                      static_cast<float>(s.texture->width()) * std::fabs(scale.x),
                      static_cast<float>(s.texture->height()) * std::fabs(scale.y)};
      context.DrawQuad(s.texture.get(), dest, Rect{0, 0, 1, 1}, c, gradient(), &dest);
    }
    y += lineStep * std::fabs(scale.y);
  }
}

}  // namespace engine
