#pragma once
// Makes an instrument the one the notes sound with: the piano at once, any other once its sample
// pack has loaded for the 88 keys (GameServices::GetSample). Every choice is numbered and only the
// latest one takes effect, so a pack that arrives after another choice, the piano included, is
// dropped. A trial (an instrument played for a watched ad) is selected as it starts; when its pack
// fails it hands back the selection it took over, so the selected instrument is the one heard.
// The outcome is applied whether or not the screen that asked is still shown. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/config/InstrumentInfo.h"

namespace game {

class InstrumentChoice {
 public:
  static constexpr const char* kPiano = "piano";

  enum class Outcome { Selected, Failed, Dropped };
  // Called once, on the main thread.
  using Done = std::function<void(Outcome)>;

  // The 88 keys from A0 to C8: 21, 22, ..., 108.
  static std::vector<std::uint8_t> PianoKeys();

  // The built-in piano, at once: no samples, no trial.
  static void SelectPiano();
  // Loads `info`'s pack; once it is in, its clips sound and it is selected. A non-empty `trialId`
  // makes it a trial: `instrument_with_ads` and the selection change as the load starts.
  static void Load(const InstrumentInfo& info, const std::string& trialId, Done done);
  // The instrument whose pack the latest choice is waiting for, or the empty text.
  static const std::string& Loading() { return loading_; }

 private:
  static inline int latest_ = 0;
  static inline std::string loading_;
};

}  // namespace game
