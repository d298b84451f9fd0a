/*
 * Shows a shortcut while the catalogue has unplayed songs and opens them in a popup. Visibility is
 * decided once, in Start, while the songs are fetched afresh on each tap.
 */
#include "screens/songlist/NotPlayedSongButton.h"

#include "platform/core/GameObject.h"
#include "session/ads/AnalyticHelper.h"
#include "session/services/GameServices.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"

namespace game {

std::vector<SongDataModel> NotPlayedSongButton::NotPlayedSongs() {
  std::vector<SongDataModel> songs;
  if (const GameServices* services = GameServices::instance)
    for (const SongDataModel* song : services->catalogue.GetNotPlayedSongs()) songs.push_back(*song);
  return songs;
}

void NotPlayedSongButton::Start() {
  gameObject()->SetActive(!NotPlayedSongs().empty());
}

void NotPlayedSongButton::OpenNotPlayedSonglist() {
  // SongListPopup::OnActived casts its data to exactly std::vector<SongDataModel>, so the type
  // passed here must stay the same.
  if (PopupController* popups = PopupController::Instance())
    popups->Popup(PopupNames::SongList, NotPlayedSongs());
  AnalyticHelper::Log("new_song_btn_click");
}

}  // namespace game
