#include "platform/core/FramePacer.h"

namespace engine {

FramePacer::FramePacer(double refreshSeconds, bool vsyncClaimed)
    : refresh_(refreshSeconds), vsyncTrusted_(vsyncClaimed), decided_(!vsyncClaimed) {}

void FramePacer::Judge(double interval) {
  if (interval < kShortInterval * refresh_) ++shortIntervals_;
  if (++probed_ < kProbeIntervals) return;
  decided_ = true;
  // Loading frames are long whatever the vsync; a real vsync leaves few short ones.
  vsyncTrusted_ = shortIntervals_ * 2 < probed_;
}

double FramePacer::AfterPresent(double now) {
  if (!decided_ && lastPresent_ >= 0) Judge(now - lastPresent_);
  lastPresent_ = now;
  // While a claimed vsync is on trial nothing waits, so its own intervals are what is judged.
  if (!decided_ || vsyncTrusted_) return 0;
  deadline_ = deadline_ < 0 ? now + refresh_ : deadline_ + refresh_;
  // A frame that ran late starts a new schedule rather than hurrying the next frames to catch up.
  if (deadline_ < now) deadline_ = now;
  return deadline_ - now;
}

}  // namespace engine
