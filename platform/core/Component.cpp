/*
 * Holds a component's own enabled flag and passes on what follows from it: the owning GameObject
 * runs the enable and disable callbacks, and RoutineScheduler gets the component as its routines'
 * owner.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace engine {

Transform& Component::transform() const {
  return gameObject_->transform();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner only the flag changes; ActivateComponent reads it once Attach has set the
  // owner.
  if (!gameObject_) return;
  if (enabled)
    gameObject_->ActivateComponent(this);
  else
    gameObject_->DeactivateComponent(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!isActiveAndEnabled()) return {};  // an inactive component cannot run a routine
  return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  RoutineScheduler::Stop(handle);
}

void Component::StopAllRoutines() {
  RoutineScheduler::StopAll(this);
}

}  // namespace engine
