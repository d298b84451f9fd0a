/*
 * Drags, wheels and flings a scroll view through simulated pointer events and checks where its
 * content ends up, then puts a recycling list of a thousand rows on the same view. The content
 * hangs from the top edge of the viewport, so its anchored y is the distance scrolled: 0 at the
 * top and content height less 500 at the bottom. The normalised position runs the other way, from
 * 1 at the top to 0 at the bottom.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiFixture.h"

using engine::EventSystem;
using engine::Vector2;

namespace {

// Counts refreshes, so a test can tell that each visible row was refreshed exactly once.
class Row : public engine::RecyclingListCell {
 public:
  int refreshes = 0;
  void RefreshCellView() override { ++refreshes; }
};

// The list keeps a pointer to its source, so this object must outlive its use, and a changed count
// takes effect at the next ReloadData.
class Rows : public engine::IRecyclingListDataSource {
 public:
  int count = 1000;
  int created = 0;
  int GetNumberOfCells(engine::RecyclingListView&) override { return count; }
  float GetCellViewSize(engine::RecyclingListView&, int) override { return 100.0f; }
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int) override {
    // The lambda runs only when there is no spare row to hand out, so created counts the rows
    // really built and not the requests.
    return list.DequeueCell("row", [this](engine::Transform* parent) {
      ++created;
      return engine::UIFactory::CreateImage("Row", parent)->gameObject()->AddComponent<Row>();
    });
  }
};

}  // namespace

class ScrollTest : public UiFixture {
 protected:
  // A 1000 x 500 viewport in the middle of the canvas with a top-anchored content.
  engine::ScrollRect* MakeScroll(float contentHeight) {
    engine::RectTransform* view = Box("List", {540, 960}, {1000, 500});
    view->gameObject()->AddComponent<engine::Image>();
    view->gameObject()->AddComponent<engine::Mask>();
    engine::RectTransform* content = engine::UIFactory::CreateRect("Content", view->gameObject());
    // Anchored across the full width of the top edge with the pivot at the top, so a change of
    // height grows the content downwards and leaves its top in place.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, contentHeight};
    content->SetAnchoredPosition({0, 0});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    return scroll;
  }
  // A positive distance moves the finger up, which scrolls towards the end. A frame passes after
  // each move, so the scroll view sees the drag spread over time and can work out a velocity; 300
  // units in 5 steps are 60 a frame.
  static void Drag(Vector2 fromCanvas, float upUnits, int steps = 5) {
    EventSystem::PointerDown(0, ScreenPoint(fromCanvas));
    for (int i = 1; i <= steps; ++i) {
      EventSystem::PointerMove(0, ScreenPoint({fromCanvas.x, fromCanvas.y + upUnits * i / steps}));
      Step();
    }
    EventSystem::PointerUp(0, ScreenPoint({fromCanvas.x, fromCanvas.y + upUnits}));
  }
};

TEST_F(ScrollTest, DraggingMovesTheContentKeepsMovingAfterReleaseAndStopsAtTheEnds) {
  engine::ScrollRect* scroll = MakeScroll(2000);
  std::vector<Vector2> changes;
  scroll->onValueChanged.AddListener([&](Vector2 v) { changes.push_back(v); });
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // at the top

  Drag({540, 900}, 300);
  const float released = scroll->content->anchoredPosition().y;
  EXPECT_GT(released, 200.0f);  // less the drag threshold
  EXPECT_GT(scroll->velocity().y, 0.0f);
  Step(30);
  EXPECT_GT(scroll->content->anchoredPosition().y, released);  // inertia
  EXPECT_FALSE(changes.empty());
  EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);

  Drag({540, 800}, 3000);  // far past the bottom end: the elastic end pulls it back
  Step(120);
  // The end of the range: 2000 units of content less the 500 of the viewport.
  EXPECT_NEAR(scroll->content->anchoredPosition().y, 1500.0f, 1.0f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
}

TEST_F(ScrollTest, NormalisedPositionWheelAndSwitchingVerticalScrollingOff) {
  engine::ScrollRect* scroll = MakeScroll(1500);
  scroll->SetVerticalNormalizedPosition(0.5f);
  // The range is 1500 - 500 = 1000 units, and half of it is 500.
  EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().y, 500.0f);
  EventSystem::Scroll(ScreenPoint({540, 960}), {0, 1});  // wheel up: towards the top
  EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().y, 500.0f - scroll->scrollSensitivity);

  scroll->vertical = false;
  const float before = scroll->content->anchoredPosition().y;
  Drag({540, 900}, 300);
  // Frames after the release make sure that no leftover velocity moves the content either.
  Step(10);
  EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().y, before);
}

TEST_F(ScrollTest, ARecyclingListOfAThousandRowsKeepsOnlyVisibleRowsAndReusesThem) {
  engine::ScrollRect* scroll = MakeScroll(0);
  auto* list = scroll->gameObject()->AddComponent<engine::RecyclingListView>();
  Rows rows;
  list->SetDataSource(&rows);
  list->ReloadData();
  EXPECT_EQ(list->numberOfCells(), 1000);
  // The content is as tall as all 1000 rows together, 1000 * 100 units, though only a handful of
  // them exist.
  EXPECT_FLOAT_EQ(scroll->content->sizeDelta.y, 100000.0f);
  EXPECT_EQ(list->activeCells().size(), 5u);  // 500 units of 100-unit rows
  const int createdAtStart = rows.created;

  for (int i = 0; i < 20; ++i) Drag({540, 800}, 350, 2);
  Step(60);
  // At an offset that is not a multiple of 100, the 500-unit viewport touches six rows instead of
  // five, which accounts for the one extra.
  EXPECT_LE(rows.created, createdAtStart + 1);  // scrolled hundreds of rows, made at most one more
  for (engine::RecyclingListCell* cell : list->activeCells()) {
    // Rows hang below the top of the content, so their y is negative. A reused row must sit at the
    // place of the index it now shows: index 7 at 700.
    const float top = -cell->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    EXPECT_FLOAT_EQ(top, cell->dataIndex * 100.0f);
  }

  // No frame is stepped afterwards: the rows have to be in place when the call returns.
  list->ScrollToIndex(999);
  bool lastShown = false;
  for (auto* cell : list->activeCells()) lastShown = lastShown || cell->dataIndex == 999;
  EXPECT_TRUE(lastShown);
  list->RefreshActiveCellViews();
  // The cast holds because the source builds nothing but Row cells.
  for (auto* cell : list->activeCells()) EXPECT_EQ(static_cast<Row*>(cell)->refreshes, 1);

  rows.count = 3;
  // Three rows are 300 units, less than the viewport, so the far scroll offset is no longer valid
  // and has to return to 0.
  list->ReloadData();
  EXPECT_EQ(list->activeCells().size(), 3u);
  EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().y, 0.0f);
}
