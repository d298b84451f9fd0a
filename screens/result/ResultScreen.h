#pragma once
// The screen "Result": shows the finished run (score counting up, stars or crowns, diamonds earned,
// best or new best) and credits it to the player, exactly once, when it opens. It also offers replay
// (not after a challenge run), the next song, recommendations and the way home, schedules the
// interstitial and may ask for a rating (at most once per app run, never on the first result).
#include <optional>
#include <string>
#include <vector>

#include "data/records/SongDataModel.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/ScreenBase.h"
#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsData.h"

namespace engine {
class GameObject;
class MultiStateVisual;
class Text;
}  // namespace engine

namespace game {

class RecommendSonglist;
class ResultTiming;
class SessionGameData;
class StarCrownLayout;

class ResultScreen : public engine::ScreenBase {
 public:
  static constexpr const char* AD_REWARD_DIAMOND = "AdRewardDiamond";
  static constexpr const char* INTERTITIAL_SHOW_RESULT_SCREEN = "Interstitial_Show_ResultScreen";
  static constexpr const char* SONG_PLAY_WITH_ADS = "SongPlayWithAd";
  static inline bool isShowRate = false;
  static constexpr int kRecommendCount = 10;
  static constexpr int kMinAdDiamonds = 5;     // the ad offer's least amount
  static constexpr float kCountUpTime = 1.0f;  // seconds

  StarCrownLayout* starBar = nullptr;
  engine::Text* scoreUI = nullptr;
  engine::Text* songNameUI = nullptr;
  engine::Text* tileUI = nullptr;
  engine::Text* diamondUI = nullptr;
  engine::MultiStateVisual* newBest = nullptr;
  ResultTiming* timing = nullptr;  // the run's tap timing and the best run's
  engine::Ref<engine::GameObject> replay;
  engine::Text* doubleDiamondText = nullptr;
  engine::Ref<engine::GameObject> adDiamondOffer;  // hidden while no rewarded ad is ready
  RecommendSonglist* recommendSonglist = nullptr;
  engine::MultiStateVisual* nextState = nullptr;
  SessionGameData* sessionData = nullptr;
  std::vector<SongDataModel> recommendations;

  struct Recommendation {
    std::vector<SongDataModel> songs;
    bool found = false;
  };
  // The 10 songs after the played one in its location's list, wrapping to the start (so a short
  // list repeats); the first 10 when the played song is not in it.
  static Recommendation Recommend(const std::vector<const SongDataModel*>& list, int playedId);

  // Bound to the screen's buttons.
  void GoHome();
  void Replay();
  void OnNextClicked();
  void AdRewardDiamond();
  // The next-song flow: buys a "diamond" song first, unlocks an "ads" song by ad, plays the rest.
  void PlaySong(const SongDataModel* song);
  void SongBuy(const SongDataModel& song);
  void SongPlayWithAd(const SongDataModel& song);
  void PlayGame(const SongDataModel& song);

  // The back key goes home, as the Home button does.
  void OnKeyBack() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ConsiderRating();
  void ScheduleInterstitial(int songStartCount);
  void UpdateState();
  void ShowRecommendations();
  void OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data);
  engine::Routine ShowInterstitialAfter(float seconds);

  engine::Subscription ads_;
  engine::RoutineHandle interstitial_;
  int adSerial_ = 0;  // the video this screen asked for; only its reward pays here
};

}  // namespace game
