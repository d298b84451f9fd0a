/*
 * Turns the linear levels of a mixer group into decibels and draws them once a frame. RMS follows
 * the signal directly, while the peak is kept in peakDb_ between frames so that it can sink
 * slowly. Both end up as a share of the bar and as text.
 */
#include "screens/audiotest/BusMeter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "session/l10n/Localization.h"

namespace game {
namespace {

// With the floor at -60 dB, -60 gives 0, -15 gives 45 / 60 = 0.75, and levels above 0 dB stop at
// 1.
float Share(float db) {
  return std::clamp((db - BusMeter::kFloorDb) / -BusMeter::kFloorDb, 0.0f, 1.0f);
}

std::string Shown(float db) {
  char text[16];
  // Below the floor, the floor as a bound: the fonts have no infinity sign.
  if (db <= BusMeter::kFloorDb)
    std::snprintf(text, sizeof text, "< %.0f", BusMeter::kFloorDb);
  else
    std::snprintf(text, sizeof text, "%.1f", db);
  return text;
}

}  // namespace

// Zero is caught first because its logarithm is minus infinity; 0.5 gives about -6 dB.
float BusMeter::Decibels(float level) {
  return level > 0.0f ? std::max(kFloorDb, 20.0f * std::log10(level)) : kFloorDb;
}

void BusMeter::Update() {
  if (!group) return;
  const engine::BusLevel level = group->TakeLevel();
  // Decibels is at least kFloorDb, so the falling peak stops there too.
  peakDb_ = std::max(Decibels(level.peak), peakDb_ - kFallDbPerSecond * engine::Time::unscaledDeltaTime);
  const float rmsDb = Decibels(level.rms);
  if (rmsBar) rmsBar->fillAmount = Share(rmsDb);
  if (peakMark) {
    const engine::Vector2 at = peakMark->anchoredPosition();
    peakMark->SetAnchoredPosition({Share(peakDb_) * barWidth, at.y});
  }
  if (readout)
    readout->SetText(
        Localization::Format("847", "Note bus: peak {0} dB, RMS {1} dB", Shown(peakDb_), Shown(rmsDb)));
}

}  // namespace game
