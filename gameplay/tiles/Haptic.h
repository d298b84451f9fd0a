#pragma once
// The haptics switch of the settings popup, kept in the settings store as 1 (on) or 0 (off), and the
// pulse a tap gives. Any stored value other than 1 counts as off.
namespace game {

enum class HapticKind { LightImpact, MediumImpact, HeavyImpact };

class Haptic {
 public:
  static constexpr const char* HAPTIC_SETTING_OPT = "HAPTIC_SETTING_OPT";

  // Reads the store (default 1) and remembers the answer.
  static bool IsEnable();
  // Stores 1 or 0 and saves the store, when the value changes.
  static void SetIsEnable(bool value);
  // One pulse of that kind. This desktop build has no haptics device, so a pulse has nothing to
  // drive; the call stays the one place a device would be reached from.
  static void Pulse(HapticKind kind);

 private:
  static inline bool isEnable = true;
};

}  // namespace game
