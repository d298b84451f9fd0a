#include "platform/core/Time.h"

namespace engine {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::smoothDeltaTime = 0.0f;
float Time::timeScale = 1.0f;
double Time::time = 0.0;
double Time::unscaledTime = 0.0;
double Time::realtimeSinceStartup = 0.0;
std::int64_t Time::frameCount = 0;

void Time::Advance(double realDeltaSeconds) {
  if (realDeltaSeconds < 0.0) realDeltaSeconds = 0.0;
  unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
  deltaTime = unscaledDeltaTime * timeScale;
  // An exponential average over about 8 frames: steady enough to hide jitter, quick enough that
  // a change of time scale shows within a few frames.
  smoothDeltaTime = frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.125f;
  time += deltaTime;
  unscaledTime += realDeltaSeconds;
  realtimeSinceStartup += realDeltaSeconds;
  ++frameCount;
}

void Time::Reset() {
  deltaTime = unscaledDeltaTime = smoothDeltaTime = 0.0f;
  timeScale = 1.0f;
  time = unscaledTime = realtimeSinceStartup = 0.0;
  frameCount = 0;
}

}  // namespace engine
