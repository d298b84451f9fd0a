#pragma once
// Easing curves: each maps a tween's normalised time 0..1 to its progress. Progress starts at 0 and
// ends at 1; the Back and Elastic curves overshoot in between.
namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Progress of `ease` at normalised time t (0 to 1).
float EaseValue(Ease ease, float t);

}  // namespace engine
