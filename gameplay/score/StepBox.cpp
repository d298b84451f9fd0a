/*
 * Switches a marker between its inactive and active sprite, chosen by type, and punches the scale
 * on activation.
 */
#include "gameplay/score/StepBox.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace game {

void StepBox::ResetStep() {
  if (!icon) return;
  icon->sprite = type == TYPE::STAR ? starDeactive : crownDeactive;
  icon->transform().localScale = VectorOne;
}

void StepBox::Active() {
  if (!icon) return;
  icon->sprite = type == TYPE::STAR ? starActive : crownActive;
  // A repeated activation starts from the default scale, not from wherever the last punch left it.
  icon->transform().localScale = VectorDefault;
  punch_.Kill();
  punch_ = engine::Tween::PunchScale(icon->transform(), punchScale, kPunchTime, 10, 1.0f)
               .SetLoops(2, engine::LoopType::Yoyo);
}

}  // namespace game
