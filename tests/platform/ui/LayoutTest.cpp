/*
 * Checks the arithmetic that turns anchors, pivot, size and position into a rectangle, and the
 * scale that fits the canvas into the window. Canvas rectangles are measured from the lower-left
 * corner, screen rectangles from the top, so the same box has a different y in each.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "tests/platform/ui/UiFixture.h"

using engine::Rect;
using engine::Vector2;

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotSizeAndPosition) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
    Rect expected;  // canvas units, lower-left corner
  };
  // With stretched anchors sizeDelta is added to the parent's size: 1080 - 100 = 980 and 1920 -
  // 200 = 1720. For the top-left case the top edge is at 1920 - 40 = 1880, and 120 lower gives y =
  // 1760.
  const Case cases[] = {
      {"centred point anchor",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {0, 0},
       {440, 910, 200, 100}},
      {"top-left corner, pivot top-left",
       {0, 1},
       {0, 1},
       {0, 1},
       {300, 120},
       {20, -40},
       {20, 1760, 300, 120}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {50, 100, 980, 1720}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 180}, {0, 0}, {0, 0, 1080, 180}},
  };
  for (const Case& c : cases) {
    engine::RectTransform* rt = engine::UIFactory::CreateRect(c.what, canvas);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.sizeDelta;
    rt->SetAnchoredPosition(c.position);
    EXPECT_EQ(rt->Frame().CanvasRect(), c.expected) << c.what;
  }
}

TEST_F(LayoutTest, CanvasFitsTheReferenceInTheWindowAndChildrenScaleAboutTheirPivot) {
  EXPECT_FLOAT_EQ(engine::Canvas::scaleFactor(), 0.5f);
  EXPECT_EQ(engine::Canvas::canvasSize(), Vector2(1080, 1920));
  engine::RectTransform* panel = Box("Panel", {540, 960}, {400, 400});
  engine::RectTransform* child = engine::UIFactory::CreateRect("Child", &panel->transform());
  panel->transform().localScale = {0.5f, 0.5f, 1.0f};
  // Half scale about the centre (540, 960) leaves 200 units, starting at 540 - 100 = 440 and 960 -
  // 100 = 860.
  EXPECT_EQ(child->Frame().CanvasRect(), (Rect{440, 860, 200, 200}));
  EXPECT_EQ(child->ScreenRect(), (Rect{220, 430, 100, 100}));

  engine::Screen::SetSize(1080, 2400);  // a taller phone: same width in units, more height
  EXPECT_FLOAT_EQ(engine::Canvas::scaleFactor(), 1.0f);
  EXPECT_EQ(engine::Canvas::canvasSize(), Vector2(1080, 2400));

  // A landscape window: the reference fits its height, in a column centred between two bands.
  engine::Screen::SetSize(960, 540);
  EXPECT_FLOAT_EQ(engine::Canvas::scaleFactor(), 540.0f / 1920.0f);
  EXPECT_EQ(engine::Canvas::canvasSize(), Vector2(1080, 1920));
  const engine::Canvas* canvas = panel->gameObject()->GetComponentInParent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // The scale is 540 / 1920 = 0.28125, so the column is 1080 * 0.28125 = 303.75 px wide, and each
  // band (960 - 303.75) / 2 = 328.125 px.
  EXPECT_EQ(canvas->CanvasToScreen({0, 0, 1080, 1920}), (Rect{328.125f, 0, 303.75f, 540}));
  EXPECT_EQ(canvas->ScreenToCanvas({480, 270}), Vector2(540, 960));
  // The window size is global, so it goes back to 540 x 960.
  engine::Screen::SetSize(540, 960);
}
