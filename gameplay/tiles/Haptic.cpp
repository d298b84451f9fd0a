/*
 * Gates the tap's pulse behind an on/off switch that is read from the settings store again at each
 * query.
 */
#include "gameplay/tiles/Haptic.h"

#include "gameplay/tiles/TileData.h"
#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

namespace game {

bool Haptic::IsEnable() {
  isEnable = engine::Settings::GetInt(HAPTIC_SETTING_OPT, 1) == 1;
  return isEnable;
}

void Haptic::SetIsEnable(bool value) {
  // An unchanged value returns here, which spares a save.
  if (value == isEnable) return;
  isEnable = value;
  engine::Settings::SetInt(HAPTIC_SETTING_OPT, value ? 1 : 0);
  if (!engine::Settings::Save()) engine::Log::Error("Haptic: the settings store could not be saved");
}

void Haptic::Pulse(HapticKind) {}

}  // namespace game
