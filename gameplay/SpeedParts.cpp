#include "gameplay/SpeedParts.h"

#include <cstddef>

namespace game {

float SpeedParts::FactorOfPart(int part) const {
  return part >= 1 && part < static_cast<int>(speeds_.size()) ? speeds_[static_cast<std::size_t>(part)]
                                                              : 1.0f;
}

float SpeedParts::FactorAt(float trackTime) const {
  std::size_t i = 0;
  while (i < durations_.size() && !(durations_[i] > trackTime)) ++i;
  return FactorOfPart(static_cast<int>(i) - 1);
}

float SpeedParts::TrackTimeOf(float noteTime) const {
  // Walk the parts, keeping where each one starts in both clocks: a part at factor f covers f
  // seconds of the note file per second of track.
  float trackStart = 0.0f;
  float noteStart = 0.0f;
  float factor = 1.0f;
  for (std::size_t i = 0; i < durations_.size(); ++i) {
    const float noteAtBoundary = noteStart + factor * (durations_[i] - trackStart);
    if (noteAtBoundary > noteTime) break;
    trackStart = durations_[i];
    noteStart = noteAtBoundary;
    factor = FactorOfPart(static_cast<int>(i));
  }
  return trackStart + (noteTime - noteStart) / factor;
}

}  // namespace game
