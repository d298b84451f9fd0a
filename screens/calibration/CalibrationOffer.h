#pragma once
// The calibration offered once: the first time home shows, the calibration screen opens in its place
// with a line saying so (its Back returns home). A settings key remembers the offer, so it never comes
// again, whether or not the player calibrated. The program arms it for a windowed run of its own (not
// a scripted or headless one, unless asked).
#include <string_view>

#include "platform/core/Event.h"

namespace game {

class CalibrationOffer {
 public:
  static constexpr std::string_view kOfferedKey = "timing.calibrationOffered";

  // Listens for home's first showing; the subscription lasts as long as the caller keeps it.
  static engine::Subscription Arm();
  static bool WasOffered();
  // Whether the calibration screen now showing was opened as the offer.
  static bool IsShowing() { return showing_; }

 private:
  static void OnSceneChange(const std::string& name);
  static inline bool showing_ = false;
};

}  // namespace game
