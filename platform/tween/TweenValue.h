#pragma once
// What a tween animates: it reads its start when the tween starts (after any delay) and writes the
// value for each eased progress. Progress may leave 0..1 for overshooting eases.
#include <cstddef>

#include "platform/core/Math.h"

namespace engine {

class TweenValue {
 public:
  virtual ~TweenValue() = default;
  // Values come from a pool of blocks that are reused once their tween is collected, so a frame
  // that starts tweens (a tap's punch and fade) allocates nothing once the pool has grown.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;
  // Reads the start value; runs once, when the tween first starts.
  virtual void Begin() = 0;
  // Writes the value at eased progress p (0 = start, 1 = end).
  virtual void Apply(float p) = 0;
};

// Straight-line blends of the value types a tween can drive.
inline float Interpolate(float a, float b, float p) {
  return a + (b - a) * p;
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, float p) {
  return a + (b - a) * p;
}
inline Vector3 Interpolate(Vector3 a, Vector3 b, float p) {
  return a + (b - a) * p;
}
inline Color Interpolate(Color a, Color b, float p) {
  return Color::Lerp(a, b, p);
}

}  // namespace engine
