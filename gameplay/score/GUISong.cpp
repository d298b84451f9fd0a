#include "gameplay/score/GUISong.h"

#include <fmt/format.h>

#include "data/records/SessionGameData.h"
#include "gameplay/tiles/TileData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "player/UserDataHelper.h"
#include "session/l10n/Localization.h"
#include "session/services/PlaySessionServices.h"

namespace game {
namespace {
// The texts of keys "19" and "17" in the translation table (English defaults).
constexpr const char* kSongKey = "19";
constexpr const char* kSongText = "SONG: {0}";
constexpr const char* kBestKey = "17";
constexpr const char* kBestText = "BEST: {0}";
}  // namespace

void GUISong::OnEnable() {
  PlaySessionServices* services = PlaySessionServices::current;
  SessionGameData* session = services ? services->Session() : nullptr;
  const std::string name =
      session && session->song && session->song->songName ? *session->song->songName : std::string();
  // The player's best for this song; 0 when it was never finished (or there is no player record).
  int best = 0;
  const UserDataHelper* player = UserDataHelper::instance;
  if (session && session->song && player && player->user_data)
    if (const UserDataSong* played = player->user_data->GetSongPlayed(session->song->id))
      best = played->score;
  if (songNameUI) songNameUI->SetText(Localization::Format(kSongKey, kSongText, name));
  // A practice run plays for no best: the line says how it is practised instead.
  if (highScoreUI)
    highScoreUI->SetText(session && session->practice ? Localization::Format("742", "Practice at {0} %",
                                                                             session->practice->speedPercent)
                                                      : Localization::Format(kBestKey, kBestText, best));
  if (bg) bg->SetActive(true);
  if (songNameUI) songNameUI->gameObject()->SetActive(true);
  if (highScoreUI) highScoreUI->gameObject()->SetActive(true);
  startUp_ = TileData::OnTileStartUp.Subscribe(this, [this] { gameObject()->SetActive(false); });
}

void GUISong::OnDisable() {
  startUp_.Reset();
}

}  // namespace game
