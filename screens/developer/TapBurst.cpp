/*
 * Slides over the latest taps: for 3 within 1 second, taps at 0, 0.9, 1.2 and 1.5 succeed at 1.5.
 */
#include "screens/developer/TapBurst.h"

namespace game {

bool TapBurst::Tap(double now) {
  taps_.push_back(now);
  if (taps_.size() > count_) taps_.pop_front();
  if (taps_.size() < count_ || now - taps_.front() > window_) return false;
  taps_.clear();
  return true;
}

}  // namespace game
