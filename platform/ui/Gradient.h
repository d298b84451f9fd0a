#pragma once
// Shades the graphic on its object from one colour to another (multiplied with its colour):
// vertical runs from `from` at the top to `to` at the bottom, horizontal from left to right.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Gradient : public Component {
 public:
  enum class Direction { Vertical, Horizontal };
  Color from = Color::White();
  Color to = Color::Black();
  Direction direction = Direction::Vertical;

  // The colour at (u, v) of the graphic's rectangle, 0..1 from the top-left.
  Color Evaluate(float u, float v) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
