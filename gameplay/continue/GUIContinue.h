#pragma once
// The continue screen and its rules. On a miss the player is offered, in this order: a free revive
// (when one is owned; the ring over the missed tile counts it down), then a paid continue at
// 2 x (continues so far) diamonds, or for a rewarded ad, under a 5-second ring, up to
// maxContinueCount continues per run (-1: no limit). Challenge runs get no paid continue. Any
// continue puts the game in Ready with the missed tile on the line; giving up finishes the run
// through the session services. The countdown reaching 0 leaves the screen up until the player acts.
// A practice run neither pays nor charges: its continue is free ("Resume", no diamonds, no ad, no free
// revive spent) and has no limit.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "session/ads/ADS_EVENT.h"
#include "session/ads/AdsData.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ResumeOutline;

class GUIContinue : public engine::Component {
 public:
  static constexpr const char* SHOW_AD_FOR_CONTINUE = "ShowAdForContinue";
  static constexpr float kShowDelay = 1.0f;    // seconds from a miss to the screen
  static constexpr float kReadyDelay = 0.05f;  // seconds from a granted continue to GameReady
  static constexpr float kFinishDelay = 1.0f;  // seconds before a run out of continues is finished

  engine::Ref<engine::GameObject> canvasContinue;
  engine::Ref<engine::Image> imageFill;
  engine::Ref<engine::GameObject> diamondGroup;
  engine::Ref<engine::GameObject> diamondPrice;  // the gem and the price inside diamondGroup
  engine::Ref<engine::GameObject> freeLabel;     // "Resume" inside diamondGroup, for a practice run
  engine::Ref<engine::GameObject> skipBtn;
  engine::Ref<engine::GameObject> reviveBtn;
  engine::Ref<engine::Text> textDiamond;
  engine::Ref<engine::Text> textCountdown;
  engine::Ref<ResumeOutline> resumeOutline;  // marks the tile to tap after a paid continue
  float timeToFill = 5.0f;
  int maxContinueCount = 5;  // from the remote configuration when the component starts
  int currentContinue = 0;   // continues offered in this run
  bool isCountdown = false;
  float timer = 0.0f;       // seconds left
  bool isFinished = false;  // the run was given up; later misses are ignored
  bool cancelFreeRevive = false;
  int adSerial_ = 0;  // the video this screen asked for, 0 when none is up

  // Listeners: the game's miss, the free-revive ring running out, the ad manager's outcomes.
  void OnGameMissTile();
  void OnCancelRevive();
  void OnAdsEvent(ADS_EVENT adsEvent, const AdsData& data);

  // Bound to the screen's controls.
  void ContinueWithDiamond();
  void ShowAdForContinue();
  void SkipBtnClicked();
  void OnBackgroundClick();
  // The back key: "No, thanks" while the screen is up (true: the key was taken).
  bool OnBack();

  // Gives the run up at once, or with the session services asked after kFinishDelay.
  void FinishGame();
  void FinishGameWithDelay();

  // The price of the continue being offered.
  int Price() const { return IsPracticeRun() ? 0 : 2 * currentContinue; }
  // The run being played is a practice run.
  static bool IsPracticeRun();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowScreen();
  void HideScreen();
  void Log(const std::string& name, const char* type) const;
  engine::Routine ShowAfter(float seconds);
  // markTile: outline the tile to tap (a paid continue; a free revive's ring marks it already).
  engine::Routine ReadyAfter(float seconds, bool markTile);
  engine::Routine FinishAfter(float seconds);

  engine::Subscription missSubscription_;
  engine::Subscription cancelSubscription_;
  engine::Subscription adsSubscription_;
};

}  // namespace game
