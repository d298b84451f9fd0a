/*
 * Shows how the last tap went as a badge, with a streak number beside it. UpdateStatus picks the
 * look and the text, then gives both the same punch and fade, each with its own pair of tweens so
 * that one can restart without disturbing the other.
 */
#include "gameplay/score/PerfectGroup.h"

#include <string>

#include "gameplay/themes/PlayArt.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/Text.h"

namespace game {

void PerfectGroup::Start() {
  if (status) status->gameObject()->SetActive(false);
  if (combo) combo->SetText({});
  PlayArt::PrepareHidden(gameObject());  // the badge and the streak: hidden until the first tap
}

void PerfectGroup::PunchAndFade(engine::Transform& target, engine::Tween& punch, engine::Tween& fade,
                                std::function<void(float)> setAlpha) {
  // Both tweens must go: either may still be running from the last tap and would work against the
  // reset below.
  punch.Kill();
  fade.Kill();
  target.localScale = engine::Vector3::One();
  setAlpha(1.0f);
  // The fade is created only when the punch ends, so it is written back into the caller's slot,
  // where the next call can stop it. That slot must outlive the punch. From the tap, the fade
  // starts at 0.65 s and ends at 1.15 s.
  engine::Tween* fadeSlot = &fade;
  punch = engine::Tween::PunchScale(target, {0.1f, 0.1f, 0.0f}, kPunchTime, 10, 1.0f)
              .OnComplete([fadeSlot, setAlpha = std::move(setAlpha), &target] {
                *fadeSlot = engine::Tween::Value(1.0f, 0.0f, kFadeTime, setAlpha)
                                .SetDelay(kFadeDelay)
                                .SetTarget(target.gameObject());
              });
}

void PerfectGroup::UpdateStatus(bool isPerfect, int xCombo, bool isShow) {
  // A miss only empties the streak text; a badge already showing fades by itself.
  if (!isShow) {
    if (combo) combo->SetText({});
    return;
  }
  if (isPerfect) {
    if (visualState) visualState->SetState(1);
    // At 0 the text needs no clearing, since whatever ended the last streak has emptied it.
    if (xCombo > 0 && combo) {
      combo->SetText("\u2716" + std::to_string(xCombo));
      engine::Text* text = combo;
      PunchAndFade(combo->transform(), comboPunch_, comboFade_,
                   [text](float a) { text->color = text->color.WithAlpha(a); });
    }
  } else {
    if (visualState) visualState->SetState(0);
    if (combo) combo->SetText({});
  }
  if (!status) return;
  status->gameObject()->SetActive(true);
  engine::CanvasGroup* group = status;
  PunchAndFade(status->transform(), statusPunch_, statusFade_, [group](float a) { group->alpha = a; });
}

}  // namespace game
