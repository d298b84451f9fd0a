/*
 * Fills a song card and decides what a tap on it does. Init copies the song into _songData, and
 * the later steps work from that copy, so a card that never got a song ignores taps. A tap plays
 * at once, opens a confirm popup or asks for a rewarded video, whose outcome arrives later in
 * OnAdsEvent and is matched by adSerial_.
 */
#include "screens/discover/SongDiscoverElement.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/UserDataHelper.h"
#include "screens/popups/ConfirmPopupData.h"
#include "screens/result/StarCrownUIView.h"
#include "screens/songlist/ItemSongGUI.h"
#include "screens/songlist/ScrollText.h"
#include "session/ads/AdsManager.h"
#include "session/l10n/Localization.h"
#include "session/services/GameServices.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "songs/covers/CResources.h"

namespace game {
void SongDiscoverElement::Init(const IDataDiscover& data) {
  const auto* song = std::get_if<const SongDataModel*>(&data);
  if (!song || !*song) return;
  _songData = **song;
  const SongDataModel& shown = *_songData;
  gameObject()->SetName(fmt::format("Song{}", shown.id));  // scripted clicks name the card by song
  if (songNameUI) songNameUI->SetText(shown.songName.value_or(""));
  if (authorUI) authorUI->SetText(shown.author.value_or(""));
  const UserDataModel* record = UserDataHelper::CurrentRecord();
  const UserDataSong* played = record ? record->GetSongPlayed(shown.id) : nullptr;
  // -1 is passed when there is no played record, which keeps that case apart from a run that
  // earned 0 stars.
  if (starCrownUI) starCrownUI->Init(played ? played->star : -1);

  if (CResources* covers = CResources::Instance(); covers && coverImg) {
    // The default cover goes up first, so a refilled card does not keep the previous song's
    // picture while the new one loads or if none comes.
    coverImg->sprite = covers->defaultCover;
    // The callback holds a Ref and tests it, since the card can be gone by the time the cover
    // arrives.
    engine::Ref<SongDiscoverElement> self(this);
    covers->LoadCoverSprite(
        std::to_string(shown.id), shown.author.value_or(""), shown.songName.value_or(""),
        [self](const std::string& answered, CResources::Picture cover) {
          // The card may show another song by now.
          if (!self || !self->_songData || std::to_string(self->_songData->id) != answered || !cover) return;
          self->coverImg->sprite = std::move(cover);
        });
  }

  // Both tags are cleared before the return for bought songs, so a card that showed a locked song
  // before does not keep its tag.
  engine::SetActive(tagAd, false);
  engine::SetActive(tagDiamond, false);
  if (record && record->isSongBought(shown.id)) return;
  const std::string type = shown.typeData.value_or("");
  if (type == "diamond") {
    engine::SetActive(tagDiamond, true);
    if (uiTextDianondPrice) uiTextDianondPrice->SetText(std::to_string(shown.typeValue));
  } else if (type == "ads") {
    engine::SetActive(tagAd, true);
  }
}

void SongDiscoverElement::OnElementClick() {
  engine::Log::Info("SongDiscover Click");
  if (!_songData) return;
  const std::string type = _songData->typeData.value_or("");
  // Only the two locked types ask LockStopsPlay; a song of another type, or one whose lock does
  // not stop play, goes straight to PlaySong.
  if (type == "diamond" && ItemSongGUI::LockStopsPlay(*_songData)) {
    AskToBuy();
  } else if (type == "ads" && ItemSongGUI::LockStopsPlay(*_songData)) {
    // The number returned is kept so that OnAdsEvent can tell this card's video from one asked for
    // elsewhere.
    if (AdsManager* ads = AdsManager::Instance())
      adSerial_ = ads->Rewarded_Show(AdsData(ItemSongGUI::SONG_PLAY_WITH_ADS, "song_item", *_songData));
  } else {
    PlaySong();
  }
}

void SongDiscoverElement::AskToBuy() {
  PopupController* popups = PopupController::Instance();
  const UserDataModel* record = UserDataHelper::CurrentRecord();
  if (!popups || !record) return;
  const std::string title(Localization::Get("560", "NOTICE"));
  // A balance equal to the price is enough: with a price of 50, 50 diamonds lead to the question
  // and 49 to the notice.
  if (record->diamond < _songData->typeValue) {
    popups->Popup(
        PopupNames::Confirm,
        ConfirmPopupData(
            title, std::string(Localization::Get("561", "You don't have enough money to buy this song")),
            nullptr, false));
    return;
  }
  engine::Ref<SongDiscoverElement> self(this);
  // Copied for the answer, so a yes buys the song that was asked about even if the card shows
  // another one by then.
  const SongDataModel song = *_songData;
  popups->Popup(PopupNames::Confirm,
                ConfirmPopupData(
                    title, std::string(Localization::Get("562", "Do you want to buy this song?.")),
                    [self, song](bool yes) {
                      GameServices* services = GameServices::instance;
                      if (!yes || !services) return;
                      // Played only once paid: the purchase can still be refused.
                      if (!services->SongBuy(song, kPlacement)) return;
                      services->PlayGame(song, GameMode::Normal, kPlacement, kFrom);
                    },
                    true));
}

void SongDiscoverElement::PlaySong() {
  if (GameServices* services = GameServices::instance)
    services->PlayGame(*_songData, GameMode::Normal, kPlacement, kFrom);
}

void SongDiscoverElement::OnEnable() {
  ads_ = AdsManager::OnAdsEvent.Subscribe(this,
                                          [this](ADS_EVENT e, const AdsData& data) { OnAdsEvent(e, data); });
}

void SongDiscoverElement::OnDisable() {
  ads_.Reset();
}

void SongDiscoverElement::OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data) {
  if (adsEvent != ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS || !_songData) return;
  // 0 means that no video is pending, so it is turned away before the numbers are compared.
  if (adSerial_ == 0 || data.number != adSerial_ || data.id != ItemSongGUI::SONG_PLAY_WITH_ADS) return;
  // The pointer form of any_cast gives null for another type instead of throwing. A card refilled
  // with another song since the request fails the id test and unlocks nothing.
  const auto* adSong = std::any_cast<SongDataModel>(&data.data);
  if (!adSong || adSong->id != _songData->id) return;
  // Reset before the reward is given, so a repeated event for the same video is dropped.
  adSerial_ = 0;
  // Without a record the song still plays, but it is not stored as bought.
  if (UserDataModel* record = UserDataHelper::CurrentRecord()) record->BuySong(_songData->id);
  PlaySong();
}

}  // namespace game
