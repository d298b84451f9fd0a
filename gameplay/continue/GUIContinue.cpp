/*
 * Turns a missed tile into an offer to continue, and the player's answer into a resumed or a
 * finished run. OnGameMissTile decides what is offered and prepares the widgets, ShowScreen starts
 * the countdown and Update runs it. Diamonds and a rewarded ad both end in ReadyAfter; skip, back
 * and background taps that use up the time end in FinishGame. The handlers share timer,
 * isCountdown and currentContinue. An unused free revive comes back through OnCancelRevive, which
 * enters OnGameMissTile a second time.
 */
#include "gameplay/continue/GUIContinue.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "data/config/RemoteConfig.h"
#include "data/records/SessionGameData.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/continue/ContinueTime.h"
#include "gameplay/continue/ResumeOutline.h"
#include "gameplay/continue/TileFreeRevive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/UserDataHelper.h"
#include "session/ads/AdsManager.h"
#include "session/ads/AnalyticHelper.h"
#include "session/services/PlaySessionServices.h"

namespace game {
namespace {

SessionGameData* Session() {
  PlaySessionServices* services = PlaySessionServices::current;
  return services ? services->Session() : nullptr;
}

int Diamonds() {
  const UserDataHelper* helper = UserDataHelper::instance;
  return helper && helper->user_data ? helper->user_data->diamond : 0;
}

void GameReady() {
  if (GamePlayCtrl::instance) GamePlayCtrl::instance->GameReady();
}

}  // namespace

bool GUIContinue::IsPracticeRun() {
  const SessionGameData* session = Session();
  return session && session->practice.has_value();
}

void GUIContinue::Start() {
  maxContinueCount = CurrentRemoteConfig()->maxContinueCount;
}

// Each callback captures this, so the subscriptions are kept in members and dropped again in
// OnDisable.
void GUIContinue::OnEnable() {
  missSubscription_ = GamePlayCtrl::OnGameMissTile.Subscribe(this, [this] { OnGameMissTile(); });
  cancelSubscription_ = TileFreeRevive::OnCancelRevive.Subscribe(this, [this] { OnCancelRevive(); });
  adsSubscription_ = AdsManager::OnAdsEvent.Subscribe(
      this, [this](ADS_EVENT e, const AdsData& data) { OnAdsEvent(e, data); });
}

void GUIContinue::OnDisable() {
  missSubscription_.Reset();
  cancelSubscription_.Reset();
  adsSubscription_.Reset();
}

void GUIContinue::OnGameMissTile() {
  if (isFinished) return;
  PlaySessionServices* services = PlaySessionServices::current;
  const bool practice = IsPracticeRun();
  // The free revive is not spent until a tile is tapped, so it is still owned after the ring runs
  // out. cancelFreeRevive keeps that second pass from offering it again.
  if (!practice && services && services->CanUseFreeRevive() && !cancelFreeRevive) {
    // The controller shows the ring over the missed tile; tapping it resumes the run.
    StartRoutine(ReadyAfter(kReadyDelay, false));
    return;
  }
  SessionGameData* session = Session();
  // Tested after the free revive, so a challenge run can still use one but gets no paid offer.
  if (session && session->gameMode == GameMode::Challenge) {
    FinishGame();
    return;
  }
  // Stores the count before this offer: on the second offer the session gets 1, while
  // currentContinue becomes 2 and the price 4.
  if (session) session->continueCount = currentContinue;
  currentContinue += 1;
  // With a limit of 5 the fifth offer passes, and the next miss makes 6 > 5, which finishes the
  // run. A limit of -1 and a practice run skip the test.
  if (!practice && maxContinueCount != -1 && currentContinue > maxContinueCount) {
    FinishGameWithDelay();
    return;
  }
  // Price() depends on currentContinue, so the widgets are filled in after the increment.
  engine::SetActive(diamondGroup, practice || Diamonds() >= Price());
  engine::SetActive(diamondPrice, !practice);
  engine::SetActive(freeLabel, practice);
  if (textDiamond) textDiamond->SetText(fmt::format("-{}", Price()));
  if (imageFill) imageFill->fillAmount = 1.0f;
  isFinished = false;
  timer = timeToFill;
  engine::SetActive(skipBtn, false);
  if (cancelFreeRevive)
    ShowScreen();
  else
    StartRoutine(ShowAfter(kShowDelay));
  cancelFreeRevive = false;
}

// The flag must be set before OnGameMissTile, which reads it to pass over the free revive and the
// show delay.
void GUIContinue::OnCancelRevive() {
  cancelFreeRevive = true;
  if (GamePlayCtrl::instance) GamePlayCtrl::instance->Pause();
  OnGameMissTile();
}

// The countdown starts here and not on the miss, so the show delay takes nothing off the ring. The
// ad button depends on a video being cached at this moment.
void GUIContinue::ShowScreen() {
  engine::SetActive(canvasContinue, true);
  isCountdown = true;
  const AdsManager* ads = AdsManager::Instance();
  engine::SetActive(reviveBtn, !IsPracticeRun() && ads && ads->Rewarded_HasCache());
  engine::RunReport::Append("continueScreen", {{"t", engine::Time::time},
                                               {"price", Price()},
                                               {"diamondButton", diamondGroup && diamondGroup->activeSelf()},
                                               {"adButton", reviveBtn && reviveBtn->activeSelf()}});
}

void GUIContinue::HideScreen() {
  engine::SetActive(canvasContinue, false);
}

// With 5 seconds to fill, a timer of 2.4 gives a ring of 0.48 and the text 3. Below one half the
// skip button appears.
void GUIContinue::Update() {
  if (isFinished || !isCountdown || timer <= 0.0f) return;
  timer = std::max(timer - engine::Time::deltaTime, 0.0f);
  const float ring = std::clamp(timer / timeToFill, 0.0f, 1.0f);
  if (imageFill) imageFill->fillAmount = ring;
  if (textCountdown) textCountdown->SetText(fmt::format("{}", static_cast<int>(std::ceil(timer))));
  if (ring < 0.5f && skipBtn && !skipBtn->activeSelf()) skipBtn->SetActive(true);
}

void GUIContinue::ContinueWithDiamond() {
  isCountdown = false;
  const char* type = IsPracticeRun() ? "practice" : "diamond";
  Log("continue_click", type);
  // currentContinue moves only on a miss, so this is still the price shown on the button. A
  // practice run has price 0 and skips the charge.
  if (PlaySessionServices* session = PlaySessionServices::current; session && Price() > 0)
    session->MinusDiamond(Price());
  HideScreen();
  StartRoutine(ReadyAfter(kReadyDelay, true));
  Log("continue", type);
}

void GUIContinue::ShowAdForContinue() {
  isCountdown = false;
  Log("continue_click", "ads");
  engine::Log::Info("Show ads for Continue");
  AdsManager* ads = AdsManager::Instance();
  // The serial ties a later reward to this request; 0 means that no video was started.
  adSerial_ = ads ? ads->Rewarded_Show(AdsData(SHOW_AD_FOR_CONTINUE, "continue")) : 0;
  // No video came up (the manager was not started): the ring runs on.
  if (adSerial_ == 0 && canvasContinue && canvasContinue->activeSelf()) isCountdown = true;
}

void GUIContinue::OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data) {
  if (data.id != SHOW_AD_FOR_CONTINUE) return;
  if (adsEvent == ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS) {
    // Clearing the serial after a match makes a repeated success event do nothing.
    if (adSerial_ == 0 || data.number != adSerial_) return;  // another screen's video
    adSerial_ = 0;
    HideScreen();
    isCountdown = false;
    Log("continue", "ads");
    StartRoutine(ReadyAfter(kReadyDelay, true));
    return;
  }
  // The ring stands still while the video is up and runs on once it is gone without a reward.
  const bool adGone = adsEvent == ADS_EVENT::REWARDED_ADS_CLOSE ||
                      adsEvent == ADS_EVENT::REWARDED_ADS_SHOW_FAILED ||
                      adsEvent == ADS_EVENT::REWARDED_ADS_NOT_AVAILABLE;
  // After a reward the screen is already hidden, so a close event that follows does not restart
  // the countdown.
  if (adGone && canvasContinue && canvasContinue->activeSelf()) isCountdown = true;
}

// A tap also restarts a countdown that stood still. With 2.3 seconds left it leaves 1.3; with 1 or
// less it reaches 0 and finishes the run.
void GUIContinue::OnBackgroundClick() {
  if (isFinished) return;
  if (!isCountdown && timer > 0.0f) isCountdown = true;
  timer = std::max(timer - 1.0f, 0.0f);
  Log("continue_bg_click", nullptr);
  if (timer <= 0.0f) FinishGame();
}

void GUIContinue::SkipBtnClicked() {
  if (isFinished) return;
  // Zeroed before logging, so skip_click carries the time 0.
  timer = 0.0f;
  Log("skip_click", nullptr);
  FinishGame();
}

bool GUIContinue::OnBack() {
  if (isFinished || !canvasContinue || !canvasContinue->activeSelf()) return false;
  SkipBtnClicked();
  return true;
}

void GUIContinue::FinishGame() {
  isFinished = true;
  isCountdown = false;
  if (PlaySessionServices* services = PlaySessionServices::current) services->FinishGame();
}

// isFinished is set before the wait, so a miss during kFinishDelay is ignored.
void GUIContinue::FinishGameWithDelay() {
  isFinished = true;
  isCountdown = false;
  StartRoutine(FinishAfter(kFinishDelay));
}

engine::Routine GUIContinue::ShowAfter(float seconds) {
  co_await engine::Seconds(seconds);
  ShowScreen();
}

engine::Routine GUIContinue::ReadyAfter(float seconds, bool markTile) {
  co_await engine::Seconds(seconds);
  GameReady();
  if (markTile && resumeOutline && GamePlayCtrl::instance)
    resumeOutline->Mark(GamePlayCtrl::instance->GetTileCurrentHit());
}

engine::Routine GUIContinue::FinishAfter(float seconds) {
  co_await engine::Seconds(seconds);
  if (PlaySessionServices* services = PlaySessionServices::current) services->FinishGame();
}

// The list alternates names and values, so each insertion must add whole pairs. A null type is
// left out, and without a session nothing is logged.
void GUIContinue::Log(const std::string& name, const char* type) const {
  const SessionGameData* session = Session();
  if (!session) return;
  const SongDataModel* song = session->song.get();
  std::vector<AnalyticParam> params{std::string("id"),
                                    song ? song->id : 0,
                                    std::string("name"),
                                    song ? song->songName.value_or("") : std::string(),
                                    std::string("continue_count"),
                                    session->continueCount};
  if (type) params.insert(params.end(), {std::string("type"), std::string(type)});
  params.insert(params.end(), {std::string("score"), session->score, std::string("star"), session->star,
                               std::string("time"), ContinueTime::Format(timer)});
  AnalyticHelper::Log(name, params);
}

}  // namespace game
