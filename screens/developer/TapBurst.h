#pragma once
// Recognises a run of quick taps: `count` taps within `windowSeconds`, measured from the first tap
// of the run to the last. A tap that completes a run starts the next one afresh.
#include <cstddef>
#include <deque>

namespace game {

class TapBurst {
 public:
  TapBurst(std::size_t count, double windowSeconds) : count_(count), window_(windowSeconds) {}

  // A tap at `now` (seconds on a clock that does not go back); true when it completes a run.
  bool Tap(double now);

 private:
  std::size_t count_;
  double window_;
  std::deque<double> taps_;  // the latest taps, at most count_
};

}  // namespace game
