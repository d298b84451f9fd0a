#pragma once
// One song of a list (a recycled cell: one object shows many songs over time): title and artist
// marquees, row number, price, lock badge, stars or crowns of the best run, tag, favourite and
// cover. Tapping it plays a playable song, buys a "diamond" song (the list then redraws it
// unlocked) or unlocks an "ads" song by a rewarded ad; a "free_revive" placeholder row offers a
// free revive for an ad instead. Late answers (ads) are applied only while the cell still shows
// the song they were asked for.
#include <functional>
#include <optional>
#include <string>

#include "data/records/SongDataModel.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/RecyclingListView.h"
#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsData.h"

namespace engine {
class GameObject;
class Image;
class MultiStateVisual;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ItemSongTagElement;
class MySongDeleteButton;
class TileTrackButton;
class ScrollText;

class ItemSongGUI : public engine::RecyclingListCell {
 public:
  static constexpr const char* SONG_PLAY_WITH_ADS = "SongPlayWithAd";
  static constexpr const char* GET_FREE_REVIVE = "GetFreeRevive";
  static constexpr const char* kFreeRevive = "free_revive";
  static constexpr int kMaxStarState = 6;

  // Raised after this cell started a game.
  engine::Event<ItemSongGUI*> OnPlayGame;

  ScrollText* songName = nullptr;
  ScrollText* author = nullptr;
  engine::Text* index = nullptr;
  engine::Text* priceT = nullptr;
  engine::Ref<engine::GameObject> groupLock;
  engine::Ref<engine::GameObject> groupUnlock;
  engine::Ref<engine::GameObject> groupGetFreeRevive;
  engine::MultiStateVisual* starLayout = nullptr;
  engine::MultiStateVisual* lockVS = nullptr;
  engine::MultiStateVisual* favoriteVS = nullptr;
  engine::Image* coverImg = nullptr;
  ItemSongTagElement* tagElement = nullptr;
  MySongDeleteButton* deleteButton = nullptr;  // shown on the player's own songs
  TileTrackButton* tracksButton = nullptr;     // shown on the player's own songs
  std::optional<SongDataModel> song;
  std::string placement;  // empty: "songlist"
  int m_index = 0;
  std::string currentScene = "Songlist";  // where the result screen's home button returns

  // Fills the cell; RefreshCellView redraws it from what was stored.
  void ItemSongUpdate(const SongDataModel& song, int index, const std::string& placement,
                      const std::string& scene);
  void RefreshCellView() override;

  // Bound to the cell's buttons.
  void PlayBtnClick();
  void SongPlay();
  void GetFreeRevive();
  void AddSongToFavorite();
  void LeaderBoardBtnClick();
  // Opens the practice popup for the cell's song.
  void PracticeBtnClick();

  using Template = std::function<ItemSongGUI*(engine::Transform* parent)>;
  // A song cell for a row of `list`: one it can reuse, else a new one made from `cellTemplate`.
  static ItemSongGUI* Dequeue(engine::RecyclingListView& list, const Template& cellTemplate);

  // The progress state shown for a stored star value: 0 to 6.
  static int StarState(int star);
  // A "diamond" or "ads" song the player has not bought yet.
  static bool IsLocked(const SongDataModel& song);
  // Whether a tap must buy or unlock the song before it plays: locked, and the developer test mode
  // (which skips the lock checks) off.
  static bool LockStopsPlay(const SongDataModel& song);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayGame();
  void SongBuy();
  void SongPlayWithAd();
  void LogSongClick(const std::string& from);
  void OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data);
  void ShowFavorite();
  std::string Placement() const { return placement.empty() ? "songlist" : placement; }
  engine::Subscription ads_;
  int adSerial_ = 0;  // the video this cell asked for; only its reward pays here
};

}  // namespace game
