// The practice popup's bar strip: taps open and close a section, a drag picks the bars it passes,
// and the chosen bars are the lit ones.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "screens/practice/BarStrip.h"
#include "shell/look/MenuStyle.h"

namespace {

using game::BarStrip;

// Runs on a real canvas, because the drags are given in screen positions and the lit bars are read
// from the built objects.
class BarStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Screen::SetSize(540, 960);
    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Canvas");
    engine::RectTransform* rect = engine::UIFactory::CreateRect("Strip", &canvas->transform());
    game::MenuStyle::At(rect, {100.0f, 400.0f}, {800.0f, 200.0f});
    strip = rect->gameObject()->AddComponent<BarStrip>();
    // Connected before SetBars, yet the first test counts three changes after three taps: filling
    // the strip must not report a change.
    strip->onChanged = [this](int a, int b) { changes.push_back({a, b}); };
    // Eight bars, so the indexes run from 0 to 7. Bar 1 has the value 0 and must still have a
    // column to light.
    strip->SetBars({3, 0, 5, 2, 4, 1, 1, 6});
  }
  void TearDown() override { engine::Engine::Reset(); }
  // The screen x of the middle of a bar.
  float XOf(int bar) const {
    // Uses the rectangle as laid out on screen, so the tests hold at whatever scale the canvas
    // has. Of 8 bars, bar 5 has its middle at 5.5 / 8 = 0.6875 of the width.
    const engine::Rect r = strip->GetComponent<engine::RectTransform>()->ScreenRect();
    return r.x + r.width * (static_cast<float>(bar) + 0.5f) / static_cast<float>(strip->Count());
  }
  std::vector<bool> Lit() const {
    std::vector<bool> lit;
    for (int i = 0; i < strip->Count(); ++i) {
      // Object names count from 1 and indexes from 0: bar 0 is "Bar1". A column that is not found
      // counts as unlit.
      const auto* column = engine::GameObject::Find("Canvas/Strip/Bar" + std::to_string(i + 1) + "/Column");
      lit.push_back(column && column->GetComponent<engine::Image>()->color == game::MenuStyle::kAccent);
    }
    return lit;
  }

  BarStrip* strip = nullptr;
  std::vector<std::pair<int, int>> changes;
};

TEST_F(BarStripTest, TheWholeSongFirstThenATapOpensASectionAndASecondClosesItInOrder) {
  EXPECT_EQ(strip->Count(), 8);
  // A and B are both included, so 0 to 7 is the whole song.
  EXPECT_EQ(std::make_pair(strip->A(), strip->B()), std::make_pair(0, 7));
  EXPECT_EQ(Lit(), std::vector<bool>(8, true));
  // With the whole song chosen, a tap starts a section of one bar, which the next tap completes.
  strip->TapBar(5);
  EXPECT_EQ(std::make_pair(strip->A(), strip->B()), std::make_pair(5, 5));
  strip->TapBar(2);  // before A: the section is 2 to 5
  EXPECT_EQ(std::make_pair(strip->A(), strip->B()), std::make_pair(2, 5));
  EXPECT_EQ(Lit(), (std::vector<bool>{false, false, true, true, true, true, false, false}));
  strip->TapBar(7);  // a third tap starts again
  EXPECT_EQ(std::make_pair(strip->A(), strip->B()), std::make_pair(7, 7));
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(BarStripTest, ADragPicksTheBarsFromThePressToTheFingerAndStopsAtTheEnds) {
  engine::PointerEventData e;
  e.pressPosition = {XOf(6), 500.0f};
  // A drag begins after the finger has already moved: the press was on bar 6 and the finger is on
  // bar 5. The section has to start from the press, or bar 6 would be lost.
  e.position = {XOf(5), 500.0f};
  strip->OnBeginDrag(e);
  e.position = {XOf(3), 500.0f};
  strip->OnDrag(e);
  // Dragged leftwards from 6 to 3, but still reported with the lower bar first.
  EXPECT_EQ(std::make_pair(strip->A(), strip->B()), std::make_pair(3, 6));
  e.position = {-50.0f, 500.0f};  // past the strip's left end
  strip->OnDrag(e);
  // The finger is off the strip, so its end is held at bar 0 while the press keeps the other end
  // at 6.
  EXPECT_EQ(std::make_pair(strip->A(), strip->B()), std::make_pair(0, 6));
  strip->TapBar(4);
  // The drag left a complete section, so the tap does not extend it.
  EXPECT_EQ(std::make_pair(strip->A(), strip->B()), std::make_pair(4, 4)) << "a tap after a drag opens anew";
}

}  // namespace
