#include "screens/gallery/GalleryAnimator.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/MultiStateVisual.h"

namespace game {

void GalleryAnimator::Update() {
  time_ += engine::Time::unscaledDeltaTime;
  // A 3-second sweep that rests full for a moment; fill 0.7 at the start, so a first-frame
  // screenshot shows every fill mode part-way.
  const float amount = std::fmod(0.7f + time_ / 3.0f, 1.2f);
  for (auto& ref : fills)
    if (engine::Image* image = ref.Get()) image->fillAmount = std::min(1.0f, amount);
  if (engine::MultiStateVisual* vs = states.Get(); vs && !vs->states.empty())
    vs->SetState(static_cast<int>(time_) % static_cast<int>(vs->states.size()));
}

}  // namespace game
