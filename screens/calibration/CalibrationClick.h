#pragma once
// The calibration's click: a short, bright tick made once in memory (no sample file), so its onset is
// the first sample and its timing reads in a recording to the millisecond.
#include "platform/audio/AudioClip.h"

namespace game {

struct CalibrationClick {
  static constexpr int kRate = 48000;
  static constexpr float kPitchHz = 1760.0f;  // A6: clear over speakers and through a phone's earpiece
  static constexpr float kSeconds = 0.04f;
  static constexpr float kDecaySeconds = 0.008f;

  static engine::AudioClipPtr Make();
};

}  // namespace game
