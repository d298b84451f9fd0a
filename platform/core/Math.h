/*
 * Plain value types for positions, colours and areas, whose operations return a new value and
 * leave their operands alone. Vector2 and Vector3 convert into each other, and Rect takes and
 * returns Vector2 points. The Lerp functions don't clamp t, while InverseLerp clamps its result to
 * 0..1, so feeding one into the other stays within the end values. Equality compares components
 * exactly, with no tolerance.
 */
#pragma once
// Small value types of the 2D world: vectors, colours, rectangles and the float helpers the game uses.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0.0f, y = 0.0f;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
};

struct Vector3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vector2 can be passed where a Vector3 is expected and lands at z = 0; xy()
  // goes back and drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // A t outside 0..1 extrapolates: from x = 0 to x = 10, t = 1.5 gives 15.
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // From 0xRRGGBB or 0xRRGGBBAA-style bytes.
  static constexpr Color FromRgb(std::uint32_t rgb, float alpha = 1.0f) {
    // Bits above the low 24 are masked away, and alpha comes only from the argument: 0xFF8000
    // gives r = 1, g = 128/255 (about 0.502), b = 0.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  // Black at zero alpha, so a Lerp from here to White passes through half-transparent grey (0.5 in
  // all four channels at t = 0.5); start from White().WithAlpha(0) to fade alpha alone.
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// An axis-aligned rectangle: x, y the lower-left corner (world) or upper-left (screen), w, h its size.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  constexpr bool Contains(Vector2 p) const {
    // All four edges count as inside, so a point on the border shared by two adjoining rectangles
    // is in both.
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool operator==(const Rect&) const = default;
};

namespace mathf {
constexpr float kPi = 3.14159265358979f;
constexpr float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
  // Equal ends would divide by zero, so they give 0 for any v. Reversed ends work too: a = 20, b =
  // 10, v = 15 gives -5 / -10 = 0.5.
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Rounds halves to the even neighbour, as the game rounds every whole number it shows or stores.
inline int RoundToInt(double v) {
  // nearbyint follows the current floating-point rounding mode; in the default one 2.5 gives 2 and
  // 3.5 gives 4. The rounded value must fit an int, or the cast is undefined.
  return static_cast<int>(std::nearbyint(v));
}
}  // namespace mathf

}  // namespace engine
