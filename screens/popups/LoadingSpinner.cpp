#include "screens/popups/LoadingSpinner.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace game {

void LoadingSpinner::OnEnable() {
  phase_ = 0.0f;
  Show();
}

void LoadingSpinner::Update() {
  phase_ = std::fmod(phase_ + engine::Time::unscaledDeltaTime, 2 * kSweepSeconds);
  Show();
}

// Clockwise from the top the ring grows to a full circle; then, filled the other way round from the
// same start, what is left shrinks towards the end, so the arc seems to chase itself.
void LoadingSpinner::Show() {
  if (!ring) return;
  const bool drawing = phase_ < kSweepSeconds;
  const float t = (drawing ? phase_ : phase_ - kSweepSeconds) / kSweepSeconds;
  ring->fillClockwise = drawing;
  ring->fillAmount = drawing ? t : 1.0f - t;
}

}  // namespace game
