/*
 * Watches scene changes and, at the first arrival home, marks the offer as made and queues the
 * calibration screen. The stored key prevents a repeat, while showing_ only tells the screen why
 * it was opened.
 */
#include "screens/calibration/CalibrationOffer.h"

#include <string>

#include "data/storage/MainThread.h"
#include "platform/core/Log.h"
#include "platform/storage/Settings.h"
#include "screens/calibration/CalibrationScreen.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

engine::Subscription CalibrationOffer::Arm() {
  if (WasOffered()) return {};
  return ScreenTransition::OnSceneChange.Subscribe([](const std::string& name) { OnSceneChange(name); });
}

bool CalibrationOffer::WasOffered() {
  return engine::Settings::GetInt(kOfferedKey, 0) != 0;
}

void CalibrationOffer::OnSceneChange(const std::string& name) {
  // Stays true only on arrival at the calibration screen; entering another scene clears it.
  showing_ = name == CalibrationScreen::kSceneName && showing_;
  if (name != SceneConstant::Songlist || WasOffered()) return;
  // Set before the deferred call, so another arrival home meanwhile queues no second offer.
  engine::Settings::SetInt(kOfferedKey, 1);
  if (auto saved = engine::Settings::Save(); !saved)
    engine::Log::Error("CalibrationOffer: the settings store could not be saved: " + saved.error);
  // On a later frame: home is still opening in this one.
  MainThread::Do([] {
    ScreenTransition* transition = ScreenTransition::Instance();
    if (!transition) return;
    // Must precede ChangeScreen: OnSceneChange can keep the flag but never raises it.
    showing_ = true;
    transition->ChangeScreen(CalibrationScreen::kSceneName, false);
  });
}

}  // namespace game
