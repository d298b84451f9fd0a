/*
 * Draws one song into a recycled row and turns taps on it into play, purchase or a rewarded video.
 * ItemSongUpdate stores the song, index, placement and scene, and the click handlers and
 * RefreshCellView later work from those stored values. A tap on Play or Buy goes through
 * PlayBtnClick, which tests the lock again. A video's result comes back through OnAdsEvent,
 * matched by adSerial_ and by the song the cell holds at that moment. Bought, played and favourite
 * states are read from the player's current record when drawing, not cached in the cell.
 */
#include "screens/songlist/ItemSongGUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/config/DevSwitches.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/Text.h"
#include "player/UserDataHelper.h"
#include "screens/mysongs/TileTrackButton.h"
#include "screens/practice/PracticePopup.h"
#include "screens/songlist/ItemSongTagElement.h"
#include "screens/songlist/MySongDeleteButton.h"
#include "screens/songlist/ScrollText.h"
#include "session/ads/AdsManager.h"
#include "session/ads/AnalyticHelper.h"
#include "session/services/GameServices.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"
#include "songs/covers/CResources.h"

namespace game {
// The downcast relies on the pool name: nothing but an ItemSongGUI may be filed in the list under
// "ItemSongGUI".
ItemSongGUI* ItemSongGUI::Dequeue(engine::RecyclingListView& list, const Template& cellTemplate) {
  return static_cast<ItemSongGUI*>(
      list.DequeueCell("ItemSongGUI", [&cellTemplate](engine::Transform* parent) {
        return static_cast<engine::RecyclingListCell*>(cellTemplate(parent));
      }));
}

// Pins stray values to a look that exists: 9 becomes 6 and -1 becomes 0.
int ItemSongGUI::StarState(int star) {
  return std::clamp(star, 0, kMaxStarState);
}

// A missing type, or one other than these two, counts as unlocked. Without a player record both
// paid types count as locked.
bool ItemSongGUI::IsLocked(const SongDataModel& song) {
  const std::string type = song.typeData.value_or("");
  if (type != "diamond" && type != "ads") return false;
  const UserDataModel* record = UserDataHelper::CurrentRecord();
  return !(record && record->isSongBought(song.id));
}

// The lock badge is drawn from IsLocked alone, so in test mode a song can look locked and still
// play on a tap.
bool ItemSongGUI::LockStopsPlay(const SongDataModel& song) {
  return IsLocked(song) && !DevSwitches::On(DevSwitch::TestMode);
}

void ItemSongGUI::OnEnable() {
  ads_ = AdsManager::OnAdsEvent.Subscribe(this,
                                          [this](ADS_EVENT e, const AdsData& data) { OnAdsEvent(e, data); });
}

void ItemSongGUI::OnDisable() {
  ads_.Reset();
}

namespace {

// The default cover at once, the song's own when it arrives.
void ShowCover(ItemSongGUI* shownBy, const SongDataModel& shown) {
  CResources* covers = CResources::Instance();
  if (!shownBy->coverImg || !covers) return;
  // Without this reset a recycled cell would go on showing the previous song's cover until the
  // load ends, or for good if no cover comes.
  shownBy->coverImg->sprite = covers->defaultCover;
  const std::string id = std::to_string(shown.id);
  // The answer may arrive after the cell is gone, so the callback holds a Ref it can test instead
  // of the bare pointer.
  engine::Ref<ItemSongGUI> cell(shownBy);
  covers->LoadCoverSprite(id, shown.author.value_or(""), shown.songName.value_or(""),
                          [cell](const std::string& answered, auto cover) {
                            // A recycled cell may show another song by now; a missing cover keeps the
                            // default.
                            if (!cell || !cell->song || std::to_string(cell->song->id) != answered || !cover)
                              return;
                            cell->coverImg->sprite = std::move(cover);
                          });
}

}  // namespace

void ItemSongGUI::ItemSongUpdate(const SongDataModel& newSong, int newIndex, const std::string& newPlacement,
                                 const std::string& scene) {
  // Stored first because ShowFavorite and the cover callback read the member. On a refresh newSong
  // is the member itself, so the assignments here must tolerate self-assignment.
  song = newSong;
  if (deleteButton) deleteButton->Show(newSong);
  if (tracksButton) tracksButton->Show(newSong);
  currentScene = scene;
  placement = newPlacement;
  const std::string type = newSong.typeData.value_or("");
  // Named after what it shows, so that scripted clicks find a song's cell ("Song49", "FreeRevive").
  gameObject()->SetName(type == kFreeRevive ? std::string("FreeRevive") : fmt::format("Song{}", newSong.id));
  // The placeholder has its own group, so both song groups go off and the song's texts, stars and
  // cover are left alone.
  if (type == kFreeRevive) {
    engine::SetActive(groupLock, false);
    engine::SetActive(groupUnlock, false);
    engine::SetActive(groupGetFreeRevive, true);
    return;
  }
  // Undoes what a placeholder row may have left on this recycled object.
  engine::SetActive(groupGetFreeRevive, false);
  m_index = newIndex;
  if (songName) songName->SetText(newSong.songName.value_or(""));
  if (author) author->SetText(newSong.author.value_or(""));
  if (index) index->SetText(fmt::format("{}", newIndex + 1));
  if (priceT) priceT->SetText(fmt::format("x{}", newSong.typeValue));
  const bool locked = IsLocked(newSong);
  // The badge has states for these two types only, so it is left as it was for the others.
  if ((type == "diamond" || type == "ads") && lockVS) lockVS->SetState(type, true);
  engine::SetActive(groupLock, locked);
  engine::SetActive(groupUnlock, !locked);
  const UserDataModel* record = UserDataHelper::CurrentRecord();
  // No entry means the song was never played, which hides the star row; a played song with 0 stars
  // still shows the row, unlit.
  const UserDataSong* played = record ? record->GetSongPlayed(newSong.id) : nullptr;
  if (starLayout) {
    starLayout->gameObject()->SetActive(played != nullptr);
    if (played) starLayout->SetState(StarState(played->star));
  }
  if (tagElement) tagElement->UpdateTag(newSong.tag.value_or(""));
  ShowFavorite();
  ShowCover(this, newSong);
}

void ItemSongGUI::RefreshCellView() {
  if (song) ItemSongUpdate(*song, m_index, placement, currentScene);
}

void ItemSongGUI::ShowFavorite() {
  const UserDataModel* record = UserDataHelper::CurrentRecord();
  if (favoriteVS && song) favoriteVS->SetState(record && record->IsFavoriteSong(song->id) ? 1 : 0);
}

// Both the Play and the Buy button land here. The lock is judged at the tap, not from the group on
// show, so a song bought since the last draw simply plays.
void ItemSongGUI::PlayBtnClick() {
  LogSongClick(Placement());
  if (!song) return;
  const std::string type = song->typeData.value_or("");
  if (type == "diamond" && LockStopsPlay(*song))
    SongBuy();
  else if (type == "ads" && LockStopsPlay(*song))
    SongPlayWithAd();
  else
    PlayGame();
}

void ItemSongGUI::LogSongClick(const std::string& from) {
  AnalyticHelper::Log("song_click", {std::string("placement"), from});
  if (song && song->typeData == kFreeRevive)
    AnalyticHelper::Log("free_revive_click", {std::string("placement"), from});
}

void ItemSongGUI::PlayGame() {
  if (!GameServices::instance || !song) return;
  GameServices::instance->PlayGame(*song, GameMode::Normal, Placement(), currentScene);
  OnPlayGame.Invoke(this);
}

void ItemSongGUI::SongBuy() {
  if (GameServices::instance && song) GameServices::instance->SongBuy(*song, Placement());
}

void ItemSongGUI::SongPlayWithAd() {
  if (AdsManager* ads = AdsManager::Instance())
    adSerial_ = ads->Rewarded_Show(AdsData(SONG_PLAY_WITH_ADS, "song_item", *song));
}

void ItemSongGUI::SongPlay() {
  if (song && song->typeData == kFreeRevive) GetFreeRevive();
}

void ItemSongGUI::GetFreeRevive() {
  if (AdsManager* ads = AdsManager::Instance())
    adSerial_ = ads->Rewarded_Show(AdsData(GET_FREE_REVIVE, "get_free_revive", *song));
}

// Pays out a finished video. The request number singles out the cell that asked, and the song
// comparison then guards against that cell having been recycled for another row while the video
// ran.
void ItemSongGUI::OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data) {
  if (adsEvent != ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS || !song) return;
  // Every visible cell hears the video; only the one that asked for it is paid.
  if (adSerial_ == 0 || data.number != adSerial_) return;
  // Given a pointer, any_cast returns null for a payload of another type instead of throwing.
  const auto* adSong = std::any_cast<SongDataModel>(&data.data);
  if (!adSong) return;
  if (data.id == SONG_PLAY_WITH_ADS && adSong->id == song->id) {
    // Cleared before paying, so a repeat of the same event finds 0 and pays nothing.
    adSerial_ = 0;
    // The purchase is recorded before the game starts, so the next tap finds the song unlocked and
    // asks for no second video.
    if (UserDataModel* record = UserDataHelper::CurrentRecord()) record->BuySong(song->id);
    PlayGame();
  } else if (data.id == GET_FREE_REVIVE && adSong->typeData == song->typeData) {
    adSerial_ = 0;
    if (GameServices::instance) GameServices::instance->RewardAdFreeRevive(1);
  }
}

void ItemSongGUI::AddSongToFavorite() {
  UserDataModel* record = UserDataHelper::CurrentRecord();
  if (!song || !record) return;
  if (record->IsFavoriteSong(song->id))
    record->RemoveSongFavorite(song->id);
  else
    record->AddSongFavorite(song->id);
  ShowFavorite();
}

void ItemSongGUI::LeaderBoardBtnClick() {
  PopupController* popups = PopupController::Instance();
  if (!popups || !song) return;
  // Copied by value because the callback belongs to the closing of the popups, and by then the
  // cell may show another song.
  const SongDataModel shown = *song;
  popups->Close(true, [shown] {
    AnalyticHelper::Log("leaderboard_each_song", {std::string("id"), shown.id});
    if (ScreenTransition* t = ScreenTransition::Instance())
      t->ChangeScreen(SceneConstant::LeaderboardEachSong, false, nullptr, shown);
  });
}

void ItemSongGUI::PracticeBtnClick() {
  if (song) PracticePopup::Open(*song, currentScene);
}

}  // namespace game
