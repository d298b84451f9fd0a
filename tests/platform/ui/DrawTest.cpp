/*
 * Draws real frames and reads pixels back to check how images, masks, gradients and text look,
 * then checks clips, fitters and tweens through the fields they write. The canvas is 1080 x 1920
 * units on a 540 x 960 window, so a unit is half a pixel, and pixel rows are counted from the top
 * down. Tests that change static settings such as the time scale, the safe area or the background
 * put them back for those that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/SoftMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "tests/platform/ui/UiFixture.h"

using engine::Color;
using engine::Image;
using engine::Renderer;
using engine::Vector2;

class DrawTest : public UiFixture {
 protected:
  // A white square image, 400 units wide, centred on the canvas (200 px on screen, from 170 to 370).
  Image* Square() {
    Image* image = engine::UIFactory::CreateImage("Square", &canvas->transform(), Color::White());
    image->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    return image;
  }
  // One channel is enough to tell a white image from the black background.
  static float Red(int x, int y) { return Renderer::ReadPixel(x, y).r; }
};

TEST_F(DrawTest, FilledImagesDrawOnlyTheirFillAmount) {
  Image* image = Square();
  image->type = Image::Type::Filled;
  // A quarter of the 200 px square is a 50 px band: from the left it covers x 170 to 220, so 190
  // is lit and 300 is dark. From the bottom it covers y 530 to 580. The radial quarter turns
  // clockwise from the top and fills the upper right.
  image->fillAmount = 0.25f;
  struct Case {
    const char* what;
    Image::FillMethod method;
    int origin;
    int litX, litY, darkX, darkY;  // screen pixels inside the filled and the empty part
  };
  const Case cases[] = {
      {"horizontal from the left", Image::FillMethod::Horizontal, 0, 190, 380, 300, 380},
      {"horizontal from the right", Image::FillMethod::Horizontal, 1, 360, 380, 240, 380},
      {"vertical from the bottom", Image::FillMethod::Vertical, 0, 270, 570, 270, 400},
      {"radial from the top, clockwise", Image::FillMethod::Radial360, 2, 300, 400, 240, 400},
  };
  for (const Case& c : cases) {
    // The meaning of the origin depends on the method: 0 is the left for a horizontal fill and the
    // bottom for a vertical one, while 2 is the top for a radial one.
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    engine::RenderSystem::DrawFrame();
    EXPECT_GT(Red(c.litX, c.litY), 0.9f) << c.what;
    EXPECT_LT(Red(c.darkX, c.darkY), 0.1f) << c.what;
  }
}

TEST_F(DrawTest, SoftMasksFadeTheirEdgesAndGradientsShadeTopToBottom) {
  Image* square = Square();
  engine::RectTransform* mask = engine::UIFactory::CreateRect("Mask", canvas);
  mask->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
  auto* soft = mask->gameObject()->AddComponent<engine::SoftMask>();
  soft->fadeTop = soft->fadeBottom = 100;  // 50 px on screen
  square->transform().SetParent(&mask->transform(), false);
  // Placed again because its rectangle is now measured from the mask. At 300 px tall it covers y
  // 330 to 630 against the mask's 380 to 580, so the dark pixel at y 378 is the mask's doing and
  // not the end of the image.
  square->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {400, 600});  // spills above and below the mask
  engine::RenderSystem::DrawFrame();
  EXPECT_LT(Red(270, 378), 0.05f);         // outside: clipped
  // The top fade runs from y 380 to 430, so 405 is 25 of its 50 px.
  EXPECT_NEAR(Red(270, 405), 0.5f, 0.1f);  // halfway through the top fade
  EXPECT_GT(Red(270, 480), 0.95f);         // the middle

  auto* g = square->gameObject()->AddComponent<engine::Gradient>();
  g->from = Color::FromRgb(0xff0000);
  g->to = Color::FromRgb(0x0000ff);
  // Both samples below, at y 340 and 620, lie outside the mask, so it has to be off before the
  // ends of the gradient can be seen.
  soft->SetEnabled(false);
  engine::RenderSystem::DrawFrame();
  const Color top = Renderer::ReadPixel(270, 340), bottom = Renderer::ReadPixel(270, 620);
  // Ten pixels inside the edges the colours are already slightly mixed, so the channels are
  // compared with each other and not with pure red and blue.
  EXPECT_GT(top.r, top.b);
  EXPECT_GT(bottom.b, bottom.r);
}

TEST_F(DrawTest, AnimationClipsPlayByNameOnUnscaledTime) {
  Image* image = Square();
  auto* group = image->gameObject()->AddComponent<engine::CanvasGroup>();
  auto* player = image->gameObject()->AddComponent<engine::AnimationPlayer>();
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "FadeIn";
  clip->length = 1.0f;
  clip->tracks.push_back({"", engine::AnimatedProperty::Alpha, {{0.0f, 0.0f}, {1.0f, 1.0f}}});
  clip->tracks.push_back({"", engine::AnimatedProperty::Scale, {{0.0f, 0.5f}, {1.0f, 1.0f}}});
  player->AddClip(clip);
  // An unknown name is refused with false and starts nothing.
  EXPECT_FALSE(player->Play("Missing"));
  engine::Time::timeScale = 0.0f;
  ASSERT_TRUE(player->Play("FadeIn"));
  // Half of the one-second clip: alpha is halfway from 0 to 1, and scale halfway from 0.5 to 1,
  // which is 0.75.
  Step(30);
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  EXPECT_NEAR(image->transform().localScale.x, 0.75f, 0.02f);
  // 70 frames in all, past the end at 60: the player stops by itself and the last key's value
  // stays.
  Step(40);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  // The scale is global, and left at zero it would freeze scaled time for whatever runs next.
  engine::Time::timeScale = 1.0f;
}

TEST_F(DrawTest, FittersSafeAreasAndAnchorTweensLayOutRectangles) {
  engine::Text* title = engine::UIFactory::CreateText("Title", &canvas->transform(), "A long song title");
  // Starts far too small, so a width above 200 can come only from the fitter.
  title->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {10, 10});
  auto* fitter = title->gameObject()->AddComponent<engine::ContentSizeFitter>();
  fitter->Fit();
  EXPECT_FLOAT_EQ(title->rectTransform()->sizeDelta.x, title->preferredWidth());
  EXPECT_GT(title->rectTransform()->sizeDelta.x, 200.0f);

  engine::RectTransform* safe = engine::UIFactory::CreateRect("Safe", canvas);
  safe->gameObject()->AddComponent<engine::SafeArea>();
  engine::SafeArea::screenSafeArea = {0, 48, 540, 960 - 48};  // a 48 px notch at the top
  Step();
  // The safe area is given in pixels from the top, and the rectangle has to cover exactly that:
  // 960 - 48 = 912 px high.
  EXPECT_EQ(safe->ScreenRect(), (engine::Rect{0, 48, 540, 912}));
  engine::SafeArea::screenSafeArea = {};

  engine::RectTransform* bar = Box("Bar", {540, 100}, {1080, 200});
  // Both tweens work on the same rectangle but on separate fields, and both end at frame 30, ten
  // frames before the check.
  engine::UITween::AnchorPosY(*bar, 300, 0.5f).SetEase(engine::Ease::Linear);
  engine::UITween::AnchorMaxY(*bar, 0.5f, 0.5f).SetEase(engine::Ease::Linear);
  Step(40);
  EXPECT_FLOAT_EQ(bar->anchoredPosition().y, 300.0f);
  EXPECT_FLOAT_EQ(bar->anchorMax.y, 0.5f);
}

TEST_F(DrawTest, BestFitShrinksALongLineToItsWidth) {
  engine::Text* text =
      engine::UIFactory::CreateText("Title", &canvas->transform(), "Twinkle Twinkle Little Star", 80);
  text->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {400, 200});  // 200 px from x 170 to 370
  // Without wrapping the line cannot break to fit, so shrinking is the one way left to stay inside
  // the box.
  text->wrap = false;
  // Counts bright pixels on the row through the middle of the text, testing every second column
  // and leaving 2 px on either side of the box for soft edges.
  auto inkOutside = [] {
    int ink = 0;
    for (int x = 0; x < 540; x += 2)
      if ((x < 168 || x > 372) && Renderer::ReadPixel(x, 480).r > 0.5f) ++ink;
    return ink;
  };
  engine::RenderSystem::DrawFrame();
  EXPECT_GT(inkOutside(), 0);  // far wider than its box
  text->bestFit = true;
  engine::RenderSystem::DrawFrame();
  EXPECT_EQ(inkOutside(), 0);
}

// A text drawn glyph by glyph puts the pixels of the same text drawn whole: the same pen positions
// (to the 1/64 pixel), the symbols font's glyphs after the main font's, the rim under the glyphs.
// Only where two glyphs' rims overlap in their soft edges may a pixel differ a little.
TEST_F(DrawTest, TextsDrawnByGlyphMatchTheTextDrawnWhole) {
  const struct {
    const char* text;
    float size;
    engine::FontStyle style;
    float outline;
    engine::TextAnchor anchor;
    float scale;  // a punch tween's (glyphs scaled one by one round apart: one glyph)
  } cases[] = {
      {"1234567890", 130, engine::FontStyle::Bold, 8, engine::TextAnchor::MiddleCenter, 1.0f},
      {"\u2716"
       "1089",
       60, engine::FontStyle::Bold, 5, engine::TextAnchor::MiddleCenter, 1.0f},
      {"7", 130, engine::FontStyle::Bold, 8, engine::TextAnchor::MiddleCenter, 1.07f},
      {"+97", 90, engine::FontStyle::Normal, 0, engine::TextAnchor::MiddleRight, 1.0f},
  };
  // Mid grey lets ink show whether it is darker or lighter than the background: the count below
  // takes pixels more than 0.1 away from 0.5 in either direction.
  engine::RenderSystem::screenColor = Color::FromRgb(0x808080);
  for (const auto& c : cases) {
    engine::Text* text = engine::UIFactory::CreateText("Score", &canvas->transform(), c.text, c.size,
                                                       Color::FromRgb(0x20232b), c.anchor);
    text->fontStyle = c.style;
    text->outlineWidth = c.outline;
    text->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {1000, 200});
    text->transform().localScale = {c.scale, c.scale, 1.0f};
    // Reads 500 x 100 pixels, just the area of the 1000 x 200 unit box around the centre of the
    // screen.
    auto shot = [] {
      engine::RenderSystem::DrawFrame();
      std::vector<Color> pixels;
      for (int y = 430; y < 530; ++y)
        for (int x = 20; x < 520; ++x) pixels.push_back(Renderer::ReadPixel(x, y));
      return pixels;
    };
    const std::vector<Color> whole = shot();
    // The same object is drawn again with nothing but this flag changed, so any difference comes
    // from the way of drawing.
    text->drawnByGlyph = true;
    const std::vector<Color> glyphs = shot();
    int ink = 0, off = 0;
    float worst = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      // The channel that differs most decides, so a shift in colour counts as much as one in
      // brightness.
      const float d = std::max({std::fabs(whole[i].r - glyphs[i].r), std::fabs(whole[i].g - glyphs[i].g),
                                std::fabs(whole[i].b - glyphs[i].b)});
      ink += std::fabs(whole[i].r - 0.5f) > 0.1f;
      off += d > 0.04f;
      worst = std::max(worst, d);
    }
    // Two blank pictures would match perfectly; this makes sure there was something to compare.
    EXPECT_GT(ink, 500) << c.text << ": the text was drawn";
    // At most 40 of the 50,000 pixels may differ by more than 0.04, about 10 of 255 levels.
    EXPECT_LE(off, 40) << c.text << " (the worst pixel differs by " << worst << ")";
    // Removed at once, so that the next case is not drawn over this text.
    engine::GameObject::DestroyImmediate(text->gameObject());
  }
  engine::RenderSystem::screenColor = Color::Black();
}
