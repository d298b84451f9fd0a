/*
 * Draws the columns and keeps the chosen section as an ordered pair of zero-based indices. Taps
 * arrive through each column's StripBar and drags through the strip's own handlers; both end in
 * Choose, which clamps, orders, repaints and calls onChanged. SetBars has to come first, as Choose
 * does nothing without columns.
 */
#include "screens/practice/BarStrip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "shell/look/MenuStyle.h"

namespace game {
namespace {

using S = MenuStyle;

// One bar's column: a click on it is a tap on its bar (and gives --input scripts a path per bar).
class StripBar : public engine::Component, public engine::IPointerClickHandler {
 public:
  BarStrip* strip = nullptr;
  int bar = 0;
  void OnPointerClick(engine::PointerEventData&) override {
    if (strip) strip->TapBar(bar);
  }
};

}  // namespace

void BarStrip::SetBars(const std::vector<int>& tilesPerBar) {
  for (engine::Image* column : columns_) engine::GameObject::Destroy(column->gameObject());
  columns_.clear();
  auto* strip = GetComponent<engine::RectTransform>();
  if (!strip || tilesPerBar.empty()) return;
  const engine::Vector2 size = strip->size();
  // At least 1, so a song whose bars are all empty does not divide by zero below.
  const int most = std::max(1, *std::max_element(tilesPerBar.begin(), tilesPerBar.end()));
  const float width = size.x / static_cast<float>(tilesPerBar.size());
  for (std::size_t i = 0; i < tilesPerBar.size(); ++i) {
    // Height relative to the fullest bar: with a maximum of 20, a bar of 5 tiles gets 0.25 of the
    // strip, and an empty one is raised to 0.08.
    const float share =
        std::max(kMinColumnShare, static_cast<float>(tilesPerBar[i]) / static_cast<float>(most));
    // A hit box as tall as the strip, the drawn column inside it from the bottom.
    engine::Image* hit = engine::UIFactory::CreateImage("Bar" + std::to_string(i + 1), &transform(),
                                                        engine::Color::White().WithAlpha(0.0f));
    S::At(hit, {width * static_cast<float>(i), 0.0f}, {width, size.y});
    auto* bar = hit->gameObject()->AddComponent<StripBar>();
    bar->strip = this;
    bar->bar = static_cast<int>(i);
    engine::Image* column = engine::UIFactory::CreateImage("Column", &hit->transform(), S::kLine);
    column->raycastTarget = false;
    // A fifth of the column's width, at most 4: a width of 10 gives a gap of 2 and leaves 8 drawn.
    const float gap = std::min(4.0f, width * 0.2f);
    S::At(column, {gap * 0.5f, size.y * (1.0f - share)}, {width - gap, size.y * share});
    columns_.push_back(column);
  }
  // Set directly and not through Choose, so onChanged does not fire; the caller has to update its
  // own copy of the section.
  a_ = 0;
  b_ = Count() - 1;
  open_ = false;
  Paint();
}

void BarStrip::Choose(int a, int b) {
  if (columns_.empty()) return;
  const int last = Count() - 1;
  a = std::clamp(a, 0, last);
  b = std::clamp(b, 0, last);
  a_ = std::min(a, b);
  b_ = std::max(a, b);
  Paint();
  if (onChanged) onChanged(a_, b_);
}

// Tapping bar 7 and then bar 3 gives 7 to 7, then 3 to 7, since Choose orders the ends; a third
// tap starts over.
void BarStrip::TapBar(int bar) {
  if (open_) {
    open_ = false;
    Choose(a_, bar);
  } else {
    open_ = true;
    Choose(bar, bar);
  }
}

int BarStrip::BarAt(float screenX) const {
  const auto* strip = GetComponent<engine::RectTransform>();
  if (!strip || columns_.empty()) return 0;
  const engine::Rect r = strip->ScreenRect();
  const float share = r.width > 0.0f ? (screenX - r.x) / r.width : 0.0f;
  // With 8 bars, a point 30 % along gives 2.4 and so bar 2. The right edge gives 8, which the
  // clamp brings back to 7.
  return std::clamp(static_cast<int>(std::floor(share * static_cast<float>(Count()))), 0, Count() - 1);
}

void BarStrip::OnBeginDrag(engine::PointerEventData& e) {
  open_ = false;
  // The press position is used because the pointer may already be over another bar when the drag
  // begins.
  dragFrom_ = BarAt(e.pressPosition.x);
  Choose(dragFrom_, BarAt(e.position.x));
}

void BarStrip::OnDrag(engine::PointerEventData& e) {
  // Measured from dragFrom_ and not a_, because a_ becomes the moving end once the finger passes
  // to the left of the press.
  Choose(dragFrom_, BarAt(e.position.x));
}

void BarStrip::Paint() {
  for (int i = 0; i < Count(); ++i) columns_[i]->color = i >= a_ && i <= b_ ? S::kAccent : S::kLine;
}

}  // namespace game
