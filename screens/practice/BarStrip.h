#pragma once
// The practice popup's section picker: one column per bar of the song, as tall as the bar has
// tiles, the chosen bars A to B lit. A tap on a bar starts a new section there (A = B = that bar);
// a second tap on another bar closes it (the two in order); dragging along the strip picks the
// bars between the press and the finger.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/PointerEvents.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class BarStrip : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
 public:
  static constexpr float kMinColumnShare = 0.08f;  // an empty bar still shows a sliver

  std::function<void(int a, int b)> onChanged;

  // Lays out one column per entry of `tilesPerBar` over the strip; the whole song is chosen.
  void SetBars(const std::vector<int>& tilesPerBar);
  int Count() const { return static_cast<int>(columns_.size()); }
  int A() const { return a_; }
  int B() const { return b_; }
  // Sets the section (clamped and ordered), as a tap or drag would.
  void Choose(int a, int b);
  void TapBar(int bar);
  // The bar under a screen point's x (clamped to the strip's ends).
  int BarAt(float screenX) const;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;

 private:
  void Paint();

  std::vector<engine::Image*> columns_;
  int a_ = 0;
  int b_ = 0;
  bool open_ = false;  // A was tapped, B not yet
  int dragFrom_ = 0;
};

}  // namespace game
