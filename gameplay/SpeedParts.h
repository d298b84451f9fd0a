#pragma once
// A song's speed parts: its backing track was recorded faster from each part's start on, while the
// tiles were placed at the note file's one tempo. Part boundaries are in seconds of track time; the
// first part, and any part without a speed of its own, plays at factor 1.0.
#include <vector>

namespace game {

class SpeedParts {
 public:
  SpeedParts(const std::vector<float>& durationOnPart, const std::vector<float>& speedOnPart)
      : durations_(durationOnPart), speeds_(speedOnPart) {}

  // How much faster than the note file the track runs at this track position.
  float FactorAt(float trackTime) const;
  // The track position that sounds the note at this time of the note file.
  float TrackTimeOf(float noteTime) const;

 private:
  float FactorOfPart(int part) const;

  const std::vector<float>& durations_;
  const std::vector<float>& speeds_;
};

}  // namespace game
