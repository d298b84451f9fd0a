#pragma once
// A thin bar just above the music line showing the errors of the last kMarks taps: a mark per tap,
// left of the middle for early, right for late, the newest brightest. Built only when switched on in
// the settings (kSettingKey, off by default); its marks are made once, so a tap moves and recolours
// them and allocates nothing.
#include <array>
#include <string_view>

#include "platform/core/Component.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace game {

class HitErrorBar : public engine::Component {
 public:
  static constexpr std::string_view kSettingKey = "timing.hitErrorBar";
  static constexpr int kMarks = 20;
  static constexpr float kRangeMs = 150.0f;    // an error this large or larger sits at the bar's end
  static constexpr float kHalfWidth = 300.0f;  // canvas units from the middle to either end

  std::array<engine::Image*, kMarks> marks{};

  static bool IsSwitchedOn();
  static void SwitchOn(bool on);
  // Builds the bar on the play canvas when it is switched on; null otherwise.
  static HitErrorBar* BuildIfSwitchedOn(engine::Transform* canvas);

  // Places the next mark (the oldest one goes) at `errorMs` and fades the others by age.
  void Show(float errorMs);
  // Canvas units from the bar's middle for an error.
  static float OffsetOf(float errorMs);
  int Shown() const { return shown_; }

 private:
  int next_ = 0;
  int shown_ = 0;
};

}  // namespace game
