/*
 * Looks up the last song whenever the cell is enabled, captions it and starts it as background
 * music; PlaySong then uses that stored song. Without services or a last song, neither caption nor
 * music changes and a tap does nothing.
 */
#include "screens/songlist/ItemSongInDisk.h"

#include <fmt/format.h>

#include "screens/songlist/ScrollText.h"
#include "session/services/GameServices.h"
#include "session/soundfx/SoundFx.h"
#include "shell/navigation/SceneConstant.h"

namespace game {

std::string ItemSongInDisk::Caption(const SongDataModel& song) {
  return fmt::format("<b>{0}</b> - <i>{1}</i>", song.songName.value_or(""), song.author.value_or(""));
}

void ItemSongInDisk::OnEnable() {
  if (!GameServices::instance) return;
  song = GameServices::instance->GetLastSongPlayed();
  if (!song) return;
  if (songName) songName->SetText(Caption(*song));
  if (SoundFx::instance) SoundFx::instance->PlayBGSong(&*song);
}

void ItemSongInDisk::PlaySong() {
  if (!GameServices::instance || !song) return;
  GameServices::instance->PlayGame(*song, GameMode::Normal, kPlacement, SceneConstant::Songlist);
}

}  // namespace game
