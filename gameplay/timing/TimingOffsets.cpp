/*
 * Moves the two offsets between the settings store and the game, holding both to the same limit
 * each way, so that a damaged store can't push an oversized figure through Read.
 */
#include "gameplay/timing/TimingOffsets.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

namespace game {
namespace {

int ReadOne(std::string_view key) {
  // A missing key reads as 0, no offset; a stored 730 comes back as 500.
  const int stored = engine::Settings::GetInt(key, 0);
  const int clamped = TimingOffsets::Clamp(stored);
  if (clamped != stored)
    engine::Log::Warning(fmt::format("TimingOffsets: {} of {} ms is beyond +-{} ms, {} ms is used", key,
                                     stored, TimingOffsets::kLimitMs, clamped));
  return clamped;
}

}  // namespace

int TimingOffsets::Clamp(int ms) {
  return std::clamp(ms, -kLimitMs, kLimitMs);
}

TimingOffsets TimingOffsets::Read() {
  return {.audioMs = ReadOne(kAudioKey), .visualMs = ReadOne(kVisualKey)};
}

void TimingOffsets::Write(TimingOffsets offsets) {
  engine::Settings::SetInt(kAudioKey, Clamp(offsets.audioMs));
  engine::Settings::SetInt(kVisualKey, Clamp(offsets.visualMs));
}

}  // namespace game
