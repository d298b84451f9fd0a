/*
 * Fills a leaderboard row from whichever of three profile types its model turns out to be: a
 * global player, a song's player or a friend. ItemUpdate stores the model and position, and
 * Refresh redraws from them, so the model must outlive its use by the row.
 */
#include "screens/leaderboard/ItemLeaderboard.h"

#include <fmt/format.h>

#include "content/loader/StorageNames.h"
#include "platform/core/GameObject.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/Text.h"
#include "player/CloudModels.h"
#include "player/FacebookManager.h"
#include "player/UserDataModel.h"
#include "screens/leaderboard/AvatarBox.h"
#include "screens/leaderboard/ProfileRows.h"

namespace game {

// The cast drops the fraction, so a level of 4.9 shows as 4.
int ItemLeaderboard::LevelOf(std::int64_t exp) {
  UserDataModel record;  // the record's own rule, in its single precision
  record.exp = exp;
  return static_cast<int>(record.TranslateEXPToLevel());
}

void ItemLeaderboard::ItemUpdate(const IProfileModel* model, int newIndex) {
  itemModel = model;
  m_index = newIndex;
  Refresh();
}

void ItemLeaderboard::Refresh() {
  // Positions 0, 1 and 2 give medals 1, 2 and 3; from position 3 on the state is 0.
  if (visualStateMedal) visualStateMedal->SetState(m_index < kMedals ? m_index + 1 : 0);
  if (index) index->SetText(fmt::format("{}", m_index + 1));
  // A recycled row may still show the other board's figure, so both are hidden before a branch
  // turns one on.
  if (crown) crown->gameObject()->SetActive(false);
  if (score) score->gameObject()->SetActive(false);
  // A null model fails every cast, leaving name, level and picture as they were.
  if (const auto* global = dynamic_cast<const ProfileOf<GlobalPlayerModel>*>(itemModel)) {
    const GlobalPlayerModel& m = global->model;
    if (crown) {
      crown->SetText(fmt::format("{}", m.total_crown));
      crown->gameObject()->SetActive(true);
    }
    UpdateGeneralData(m.facebook_id, m.facebook_name, LevelOf(m.exp));
  } else if (const auto* song = dynamic_cast<const ProfileOf<EachSongPlayerModel>*>(itemModel)) {
    const EachSongPlayerModel& m = song->model;
    if (score) {
      score->SetText(fmt::format("{}", m.score));
      score->gameObject()->SetActive(true);
    }
    UpdateGeneralData(m.facebook_id, m.facebook_name, LevelOf(m.exp));
  } else if (const auto* friendProfile = dynamic_cast<const FBProfile*>(itemModel)) {
    UpdateGeneralData(friendProfile->id, friendProfile->name, 0);
  }
}

// Only the address gets the encoded id. AvatarBox takes the raw one, because it compares it with
// the player's own facebook_id.
void ItemLeaderboard::UpdateGeneralData(const std::string& id, const std::string& name, int lev) {
  if (level) level->SetText(fmt::format("Lv.{}", lev));
  // The id comes from the backend: encoded, it cannot step out of the picture's path.
  if (avatarBox) avatarBox->UpdateData(FacebookManager::GetAvatarUrl(StorageNames::PercentEncode(id)), id);
  if (userName) userName->SetText(name);
}

}  // namespace game
