/*
 * Reads a keyframe track at a given time: linear between keys, the nearest end key's value outside
 * them, 0 without keys.
 */
#include "platform/ui/AnimationClip.h"

#include "platform/core/Math.h"

namespace engine {

float AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (time < keys[i].time) {
      const AnimationKey& a = keys[i - 1];
      const AnimationKey& b = keys[i];
      // Here a.time <= time < b.time, so the divisor is above zero even when keys share a time.
      return mathf::Lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
    }
  return keys.back().value;
}

}  // namespace engine
