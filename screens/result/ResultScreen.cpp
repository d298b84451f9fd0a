/*
 * Drives the result screen from the moment it is enabled: OnEnable may ask for a rating, plans the
 * interstitial, then shows and credits the run and finally fills the recommendations. UpdateState
 * sets sessionData, which the later steps and the button handlers rely on. The next song starts
 * through PlaySong, which plays it directly, buys it or asks for a rewarded video. Videos finish
 * asynchronously: the request stores a serial in adSerial_, and OnAdsEvent pays or plays when a
 * success event with that serial arrives. OnDisable drops the subscription and the waiting
 * interstitial.
 */
#include "screens/result/ResultScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "data/config/RemoteConfig.h"
#include "data/records/SessionGameData.h"
#include "gameplay/replay/Replays.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/storage/Settings.h"
#include "platform/tween/Tween.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/Text.h"
#include "player/LocalParserInitialize.h"
#include "player/UserDataHelper.h"
#include "screens/popups/RatePopUp.h"
#include "screens/result/ResultTiming.h"
#include "screens/result/StarCrownLayout.h"
#include "screens/songlist/ItemSongGUI.h"
#include "screens/songlist/RecommendSonglist.h"
#include "session/ads/AdsManager.h"
#include "session/ads/AnalyticHelper.h"
#include "session/l10n/Localization.h"
#include "session/online/APIClient.h"
#include "session/services/GameServices.h"
#include "session/soundfx/SoundFx.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {
namespace {

// Settings key of the song start counter. This screen just reads it, taking 0 when it is absent.
constexpr const char* kSongStartCount = "song_start_count";

// Turns a missing value into an empty string, so the event parameters keep their number and order.
std::string Text(const std::optional<std::string>& value) {
  return value.value_or(std::string());
}

// Seconds to two decimals, halves to the even neighbour.
double TwoDecimals(float seconds) {
  // Works on hundredths under the default rounding mode: 0.125 becomes 12.5, then 12, and gives
  // 0.12, while 0.375 becomes 37.5, then 38, and gives 0.38.
  return std::nearbyint(static_cast<double>(seconds) * 100.0) / 100.0;
}

// The part shared by "song_end" and "replay_click": a flat list in which each name is followed by
// its value, so additions must come in pairs. The run must have a song, which both callers check
// first.
std::vector<AnalyticParam> RunParams(const SessionGameData& s) {
  const SongDataModel& song = *s.song;
  return {std::string("id"),        song.id,
          std::string("name"),      Text(song.songName),
          std::string("type"),      Text(song.typeData),
          std::string("song_type"), song.SongType()};
}

}  // namespace

ResultScreen::Recommendation ResultScreen::Recommend(const std::vector<const SongDataModel*>& list,
                                                     int playedId) {
  Recommendation r;
  const int n = static_cast<int>(list.size());
  auto it = std::find_if(list.begin(), list.end(), [&](const SongDataModel* s) { return s->id == playedId; });
  r.found = it != list.end();
  if (r.found) {
    const int p = static_cast<int>(it - list.begin());
    // The index wraps with the remainder. In a list of 4 with the played song at 1, the picks are
    // 2, 3, 0, 1, 2 and so on, so a short list brings the played song back as well. An empty list
    // can't get here, as nothing is found in it, and so n is not 0.
    for (int k = 1; k <= kRecommendCount; ++k) r.songs.push_back(*list[(p + k) % n]);
  } else {
    for (int i = 0; i < std::min(n, kRecommendCount); ++i) r.songs.push_back(*list[i]);
  }
  return r;
}

// The order matters: UpdateState fills sessionData, which the tutorial check and
// ShowRecommendations read. ScheduleInterstitial runs earlier and therefore takes the run from
// GameServices itself.
void ResultScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  ConsiderRating();
  if (AdsManager* ads = AdsManager::Instance()) ads->Init();
  ads_ = AdsManager::OnAdsEvent.Subscribe(this,
                                          [this](ADS_EVENT e, const AdsData& data) { OnAdsEvent(e, data); });
  GameServices::SetCompletedFirstSong();
  const int count = engine::Settings::GetInt(kSongStartCount, 0);
  ScheduleInterstitial(count);
  UpdateState();
  if (sessionData && sessionData->placement == "tutorial")
    AnalyticHelper::Log("fn_tutorial_screen_result");
  else if (count == 1)
    AnalyticHelper::Log("fn_songresult_1");
  ShowRecommendations();
}

void ResultScreen::OnDisable() {
  // From here on a finished video no longer reaches OnAdsEvent through this screen.
  ads_.Reset();
  // An interstitial still waiting must not come up over the next screen (a run).
  StopRoutine(interstitial_);
}

void ResultScreen::ConsiderRating() {
  const GameServices* services = GameServices::instance;
  if (!services || services->totalSongPlay < 1 || isShowRate) return;
  // Set before the stored answer is looked at, so the question is considered once per app run even
  // if no popup comes of it. The flag is static and outlives this screen.
  isShowRate = true;
  // The default of -1 stands for "no answer stored"; a stored value of 0 or more keeps the popup
  // away.
  if (engine::Settings::GetInt(RatePopUp::KeyRate, -1) < 0)
    if (PopupController* popups = PopupController::Instance()) popups->Popup(PopupNames::Rating);
}

void ResultScreen::ScheduleInterstitial(int songStartCount) {
  const RemoteConfigPtr config = CurrentRemoteConfig();
  const GameServices* services = GameServices::instance;
  const SessionGameData* run = services ? &services->sessionData : nullptr;
  const UserDataModel* record = UserDataHelper::CurrentRecord();
  // One of three conditions is enough: enough song starts, a long enough run, or enough songs
  // played on the player's record. The first and the third share one threshold. A missing run or
  // record merely drops its own condition.
  const bool due = songStartCount >= config->showFullAdsAtSongStart ||
                   (run && run->song && run->playTime >= config->showFullAdsFirstPlayTime) ||
                   (record && record->GetTotalSongPlayed() >= config->showFullAdsAtSongStart);
  if (!due) return;
  // Stops an earlier wait, so that one interstitial at most is pending.
  StopRoutine(interstitial_);
  // A delay of zero or less in the configuration is replaced by one second.
  interstitial_ =
      StartRoutine(ShowInterstitialAfter(config->delayShowFullAds > 0.0f ? config->delayShowFullAds : 1.0f));
}

// The delay keeps running while a popup is open. With a delay of 1 s and a popup closed after 4 s,
// the ad follows at the next check and does not wait another second. The managers are looked up
// again after each wait and not held across it.
engine::Routine ResultScreen::ShowInterstitialAfter(float seconds) {
  co_await engine::Seconds(seconds);
  // Never over a popup (the rating question): the ad waits until the player has answered it.
  while (PopupController::Instance() && !PopupController::Instance()->currentPopups().empty())
    co_await engine::NextFrame();
  if (AdsManager* ads = AdsManager::Instance())
    ads->Interstitial_Show(AdsData(INTERTITIAL_SHOW_RESULT_SCREEN, ""));
}

// Shows the run and credits it, in an order that matters: the event is logged, the tile rewards
// are added, the texts are filled, the stored best is compared, and the rewards are paid. Calling
// it twice for one run would log and credit it twice.
void ResultScreen::UpdateState() {
  GameServices* services = GameServices::instance;
  if (!services) return;
  sessionData = &services->sessionData;
  SessionGameData& s = *sessionData;
  if (s.song) {
    std::vector<AnalyticParam> params = RunParams(s);
    params.insert(params.end(),
                  {std::string("play_time"), TwoDecimals(s.playTime), std::string("star"), s.star,
                   std::string("score"), s.score, std::string("continue_count"), s.continueCount,
                   std::string("diamond"), s.diamondCollected, std::string("placement"), s.placement});
    // Sent before the lines below change diamondCollected, so the event carries the count from the
    // run itself, without tile rewards and, for a practice run, not yet zeroed.
    AnalyticHelper::Log("song_end", params);
  }
  // A practice run pays nothing, not even the diamonds it picked up.
  if (s.practice)
    s.diamondCollected = 0;
  else
    s.AddTileRewards();
  if (songNameUI && s.song) songNameUI->SetText(Text(s.song->songName));
  if (diamondUI) diamondUI->SetText(fmt::format("+{}", s.diamondCollected));
  // The same formula as in AdRewardDiamond, and the two must agree, or the button would promise a
  // different sum from the one paid: 3 diamonds offer +5, and 12 offer +12.
  if (doubleDiamondText)
    doubleDiamondText->SetText(fmt::format("+{}", std::max(s.diamondCollected, kMinAdDiamonds)));
  if (scoreUI) {
    engine::Text* text = scoreUI;
    scoreUI->SetText("0");
    // Runs on floats and rounds at each step, so the label shows whole numbers while it counts up.
    engine::Tween::Value(0.0f, static_cast<float>(s.score), kCountUpTime, [text](float v) {
      text->SetText(fmt::format("{}", std::lround(v)));
    }).SetTarget(scoreUI->gameObject());
  }
  if (starBar) starBar->ShowStar(s.star);
  // A watched replay is the run already credited, played again.
  const bool credited = s.placement != Replays::kWatchPlacement;
  if (newBest && s.practice) {
    newBest->SetState(0);
    if (tileUI) tileUI->SetText(std::string(Localization::Get("730", "Practice")));
  } else if (newBest) {
    // With a best of 1200, a run of 1500 takes the ribbon, while another 1200 does not, since a
    // tie is no new best. A song with no earlier result has no best entry: its own score is then
    // shown as "BEST", without the ribbon.
    const UserDataModel* record = UserDataHelper::CurrentRecord();
    const UserDataSong* best = record && s.song ? record->GetSongPlayed(s.song->id) : nullptr;
    // Read before the run is credited below: it still holds the best before this run.
    if (best && best->score < s.score) {
      newBest->SetState(1);
      if (tileUI) tileUI->SetText(Localization::Format("174", "NEW BEST: {0}", s.score));
      if (credited) LocalParserInitialize::UpdateBestScore(s.song->id, s.score);
    } else {
      newBest->SetState(0);
      if (tileUI) tileUI->SetText(Localization::Format("17", "BEST: {0}", best ? best->score : s.score));
    }
  }
  if (timing) timing->Show(HitErrors::CurrentRun(), s);
  // A watched replay is displayed like any run but gets no reward and stores no timing. KeepIfBest
  // saves the figures that Show worked out, so it can't come before it.
  if (credited) {
    services->RewardWhenGameFinish();
    if (timing) timing->KeepIfBest(s);
  }
  if (SoundFx* fx = SoundFx::instance) {
    fx->UnlockBGSongThread();
    if (s.song) fx->PlayBGSong(s.song.get());
  }
  if (s.gameMode == GameMode::Challenge)
    if (APIClient* scores = APIClient::Instance()) scores->PostScoreToServer(s.score);
  // Replay() starts the song in normal mode, so it could not repeat a challenge.
  if (replay) replay->SetActive(s.gameMode != GameMode::Challenge);
  const AdsManager* ads = AdsManager::Instance();
  // The offer needs a run that was not practice and a rewarded video that is already loaded.
  if (adDiamondOffer) adDiamondOffer->SetActive(!s.practice && ads && ads->Rewarded_HasCache());
  // Comes last so that it records the texts as shown. The score is taken from the run, because its
  // label is still counting up at this point.
  engine::RunReport::Append("result", {{"t", engine::Time::time},
                                       {"songId", s.song ? s.song->id : 0},
                                       {"score", s.score},
                                       {"star", s.star},
                                       {"best", tileUI ? tileUI->text() : std::string()},
                                       {"diamonds", diamondUI ? diamondUI->text() : std::string()},
                                       {"continueCount", s.continueCount},
                                       {"replayShown", replay && replay->activeSelf()},
                                       {"practice", s.practice.has_value()}});
}

void ResultScreen::ShowRecommendations() {
  const GameServices* services = GameServices::instance;
  if (!services || !sessionData || !sessionData->song) return;
  const SongDataModel& played = *sessionData->song;
  // A song may have several locations; the first one picks the list, and a song without any asks
  // for the empty name.
  const auto* list =
      services->catalogue.GetSongDataWithLocation(played.location.empty() ? "" : played.location.front());
  if (!list) return;
  Recommendation r = Recommend(*list, played.id);
  // The screen keeps its own copies, and OnNextClicked passes on a pointer to the first of them.
  recommendations = r.songs;
  if (recommendSonglist) recommendSonglist->Init(recommendations);
  if (!recommendations.empty() && r.found && nextState) nextState->SetState(played.typeData == "ads" ? 1 : 0);
}

void ResultScreen::OnKeyBack() {
  engine::ScreenBase::OnKeyBack();
  GoHome();
}

void ResultScreen::GoHome() {
  const bool challenge = sessionData && sessionData->gameMode == GameMode::Challenge;
  AnalyticHelper::Log("menu_click", {std::string("tab"), std::string(challenge ? "challenge" : "songlist"),
                                     std::string("placement"), std::string("result")});
  const GameServices* services = GameServices::instance;
  // A challenge run goes back to the song list, as does a screen without services; otherwise
  // GameServices names the screen to return to.
  const std::string target = challenge || !services ? SceneConstant::Songlist : services->PlaySongFrom();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ChangeScreen(target, true);
  AnalyticHelper::Log("fn_tutorial_to_home");
}

void ResultScreen::Replay() {
  AnalyticHelper::Log("fn_tutorial_replay");
  if (!sessionData || !sessionData->song) return;
  // Unlike in "song_end", diamondCollected now includes the tile rewards, or is 0 after practice.
  std::vector<AnalyticParam> params = RunParams(*sessionData);
  params.insert(params.end(), {std::string("star"), sessionData->star, std::string("score"),
                               sessionData->score, std::string("continue_count"), sessionData->continueCount,
                               std::string("diamond"), sessionData->diamondCollected});
  AnalyticHelper::Log("replay_click", params);
  const SongDataModel song = *sessionData->song;                         // PlayGame clears the session
  const std::optional<PracticeChoice> practice = sessionData->practice;  // practised again the same way
  if (GameServices* services = GameServices::instance)
    services->PlayGame(song, GameMode::Normal, "result", SceneConstant::Songlist, practice);
}

void ResultScreen::OnNextClicked() {
  // When the played song was found in its list, the front entry is the one right after it. With no
  // recommendations the button does nothing.
  if (!recommendations.empty()) PlaySong(&recommendations.front());
}

void ResultScreen::PlaySong(const SongDataModel* song) {
  if (!song) return;
  // The type alone does not stop a song: a "diamond" or "ads" song whose lock no longer holds is
  // played at once, as is one with no type.
  const std::string type = song->typeData.value_or("");
  if (type == "diamond" && ItemSongGUI::LockStopsPlay(*song))
    SongBuy(*song);
  else if (type == "ads" && ItemSongGUI::LockStopsPlay(*song))
    SongPlayWithAd(*song);
  else
    PlayGame(*song);
}

void ResultScreen::SongBuy(const SongDataModel& song) {
  GameServices* services = GameServices::instance;
  // If the purchase fails, the player stays on this screen.
  if (services && services->SongBuy(song, "next_btn")) PlayGame(song);
}

void ResultScreen::SongPlayWithAd(const SongDataModel& song) {
  // Nothing is played yet. The song travels inside the request and comes back in OnAdsEvent once
  // the video has succeeded.
  if (AdsManager* ads = AdsManager::Instance())
    adSerial_ = ads->Rewarded_Show(AdsData(SONG_PLAY_WITH_ADS, "next_btn", song));
}

void ResultScreen::PlayGame(const SongDataModel& song) {
  // A copy: the list it came from may be redrawn by the change.
  const SongDataModel next = song;  // NOLINT(performance-unnecessary-copy-initialization)
  if (GameServices* services = GameServices::instance)
    services->PlayGame(next, GameMode::Normal, "next_btn", SceneConstant::Songlist);
}

void ResultScreen::AdRewardDiamond() {
  if (!sessionData) return;
  // The sum is fixed at the click and sent along as an int, the exact type that OnAdsEvent asks
  // for when it pays.
  const int amount = std::max(sessionData->diamondCollected, kMinAdDiamonds);
  AnalyticHelper::Log("free_diamond_click", {std::string("diamond"), amount});
  if (AdsManager* ads = AdsManager::Instance())
    adSerial_ = ads->Rewarded_Show(AdsData(AD_REWARD_DIAMOND, "free_diamond_result", amount));
}

void ResultScreen::OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data) {
  // The serial separates this screen's latest video from others. If 7 was requested, a success
  // numbered 6 is ignored and 7 pays; a serial of 0 means that no video is awaited. Asking for a
  // second video replaces the serial, so the first would no longer count.
  if (adsEvent != ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS || adSerial_ == 0 || data.number != adSerial_) return;
  // Cleared before paying, so a repeated event for the same video pays nothing.
  adSerial_ = 0;
  if (data.id == AD_REWARD_DIAMOND) {
    // The pointer form of any_cast gives null when the type differs, so a request with other data
    // is skipped without an exception.
    if (const int* amount = std::any_cast<int>(&data.data); amount && GameServices::instance)
      GameServices::instance->RewardAdDiamonds(*amount);
  } else if (data.id == SONG_PLAY_WITH_ADS) {
    if (const auto* song = std::any_cast<SongDataModel>(&data.data)) {
      // Recorded as bought first, then played directly through PlayGame, so the lock is not
      // checked a second time.
      if (UserDataModel* record = UserDataHelper::CurrentRecord()) record->BuySong(song->id);
      PlayGame(*song);
    }
  }
}

}  // namespace game
