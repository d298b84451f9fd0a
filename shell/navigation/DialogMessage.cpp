/*
 * Showing the panel also schedules a delayed call that hides it through the same method, whose
 * early return on false keeps hiding from scheduling another.
 */
#include "shell/navigation/DialogMessage.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace game {

void DialogMessage::SetViewState(bool isShow) {
  ViewElement::SetViewState(isShow);
  if (!isShow) return;
  engine::Ref<DialogMessage> self = this;
  engine::Tween::DelayedCall(kShowSeconds,
                             [self] {
                               if (DialogMessage* d = self.Get()) d->SetViewState(false);
                             })
      .SetUpdate(true)
      .SetTarget(gameObject());
}

}  // namespace game
