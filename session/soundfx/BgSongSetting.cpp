/*
 * Reads the stored menu-music state when enabled, flips it on a tap through SoundFx, and redraws
 * the picture from its own copy.
 */
#include "session/soundfx/BgSongSetting.h"

#include "platform/ui/Image.h"
#include "session/soundfx/SoundFx.h"

namespace game {

void BgSongSetting::OnEnable() {
  state = SoundFx::GetStateSongBG();
  ShowState();
}

void BgSongSetting::OnClick() {
  state = state < 1 ? 1 : 0;
  if (SoundFx::instance) SoundFx::instance->ChangeStateBGSong(state);
  ShowState();
}

void BgSongSetting::ShowState() {
  if (img) img->sprite = state < 1 ? on : off;
}

}  // namespace game
