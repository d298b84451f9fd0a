/*
 * Computes each easing curve as a pure function of time, with no state. EaseValue picks the
 * formula: the quad, cubic, quart and expo Out curves are their In curve run backwards, 1 - in(1 -
 * t), and InOut joins two half-size copies at the middle. Time is not clamped in general, so
 * callers keep t within 0..1.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // 10% overshoot, the curve's customary strength
// InOut halves its curve, overshoot included. The larger strength dips about 20% before halving,
// which leaves the same 10% as kBack.
constexpr float kBackInOut = kBack * 1.525f;
// A factor on the sine's argument: one full swing passes each time 10t grows by 3, so every 0.3 of
// the tween.
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;

// Four arcs of one parabola. Each branch moves t to its arc's centre and lifts the arc so that its
// edges reach 1: the second has its low point of 0.75 at t = 1.5/2.75 and is back at 1 by 2/2.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The first half plays `in` at double speed and half height, the second mirrors it. With InQuad, t
// = 0.25 gives 0.125 and t = 0.75 gives 0.875. The halves meet at 0.5 because in(1) is 1.
float InOut(float t, float (*in)(float)) {
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float InQuad(float t) {
  return t * t;
}
float InCubic(float t) {
  return t * t * t;
}
float InQuart(float t) {
  return t * t * t * t;
}
float InExpo(float t) {
  // The power alone would start at 2^-10, about 0.001, so the start is pinned to exactly 0.
  return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float InBackInOut(float t) {
  return t * t * ((kBackInOut + 1.0f) * t - kBackInOut);
}
float InBounce(float t) {
  return 1.0f - OutBounce(1.0f - t);
}

float InElastic(float t) {
  // Pins both ends, as the decaying sine is only close to 0 at the start.
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticPeriod);
}

float OutElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPeriod) + 1.0f;
}

float InOutElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  // The phase makes the sine -1 at t = 0.5, where both branches then give 0.5 and join without a
  // jump.
  const float s = std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod);
  return t < 0.5f ? -0.5f * std::pow(2.0f, 20.0f * t - 10.0f) * s
                  : 0.5f * std::pow(2.0f, -20.0f * t + 10.0f) * s + 1.0f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
      return InQuad(t);
    case Ease::OutQuad:
      return 1.0f - InQuad(u);
    case Ease::InOutQuad:
      return InOut(t, InQuad);
    case Ease::InCubic:
      return InCubic(t);
    case Ease::OutCubic:
      return 1.0f - InCubic(u);
    case Ease::InOutCubic:
      return InOut(t, InCubic);
    case Ease::InQuart:
      return InQuart(t);
    case Ease::OutQuart:
      return 1.0f - InQuart(u);
    case Ease::InOutQuart:
      return InOut(t, InQuart);
    case Ease::InExpo:
      return InExpo(t);
    case Ease::OutExpo:
      return 1.0f - InExpo(u);
    case Ease::InOutExpo:
      return InOut(t, InExpo);
    case Ease::InBack:
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack:
      // InBack mirrored, 1 - in(u), with the minus sign multiplied in.
      return 1.0f + u * u * ((kBack + 1.0f) * -u + kBack);
    case Ease::InOutBack:
      return InOut(t, InBackInOut);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InOutElastic:
      return InOutElastic(t);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(t, InBounce);
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

}  // namespace engine
