/*
 * Offers each show request to the back ends in turn until one accepts, and takes the outcomes back
 * through HandleOnAdsEvent, which drops repeated rewards, writes the run report and raises the
 * static OnAdsEvent. Serials tie the two directions together: a number is used up only when a
 * rewarded show is accepted, and the reward filter relies on the numbers rising. Test grants skip
 * the back ends but pay through the same handler, from Update. Until Init has run, no back end's
 * outcome gets here.
 */
#include "session/ads/AdsManager.h"

#include <string>

#include "data/config/DevSwitches.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/storage/AppInfo.h"
#include "session/ads/AdOverlay.h"
#include "session/ads/Ads_IronSource.h"
#include "session/ads/AnalyticHelper.h"
#include "session/config/RemoteConfigService.h"
#include "session/l10n/Localization.h"
#include "shell/navigation/PopupController.h"

namespace game {
namespace {

constexpr const char* kTestToast = "TEST";  // marks a reward no ad paid for

}  // namespace

engine::Event<ADS_EVENT, const AdsData&> AdsManager::OnAdsEvent;
std::function<void(const std::string&, const std::string&)> AdsManager::showNotice;

// Falls back to the current configuration and the app's version while no service instance exists,
// so it can be asked early.
bool AdsManager::AdsEnabled() {
  if (RemoteConfigService::Instance) return RemoteConfigService::Instance->IsEnableAds();
  return CurrentRemoteConfig()->enableAdsByVersion.GetValueByVersion(engine::AppInfo::Version());
}

void AdsManager::OnSingletonAwake() {
  // The layer follows the network, not this object, so one built by an earlier manager serves on.
  if (!engine::GameObject::Find("AdOverlay")) AdOverlay::Build();
  // A list that already has back ends is left as it is.
  if (!adsItems.empty()) return;
  auto* ironSource = gameObject()->AddComponent<Ads_IronSource>();
  ironSource->adsConfig = AdsConfig::FromBuildSettings("IronSource");
  adsItems.push_back(ironSource);
}

// The callbacks set in Init capture `this`; the no-ops keep a back end that is still running from
// calling into a destroyed manager.
void AdsManager::OnSingletonDestroy() {
  for (AdsBase* item : adsItems)
    if (item) item->OnAdsEvent = [](ADS_EVENT, const AdsData&) {};
}

void AdsManager::Init() {
  if (inited) return;
  for (AdsBase* item : adsItems) {
    if (!item) continue;
    item->Init();
    // Assigning replaces any earlier connection, so each back end reaches the manager once.
    item->OnAdsEvent = [this](ADS_EVENT adsEvent, const AdsData& data) { HandleOnAdsEvent(adsEvent, data); };
  }
  inited = true;
  engine::Log::Info("-----> AdsManager Inited!");
}

// The serial advances only on acceptance: with nextSerial_ at 5, a refusal returns 0 and the next
// accepted show still gets 5.
int AdsManager::Rewarded_Show(const AdsData& data) {
  AnalyticHelper::Log("rewarded_ads_click", {std::string("placement"), data.placement});
  AdsData numbered = data;
  // Stamped before any back end sees the request, so even an event raised inside the show call
  // carries the right serial.
  numbered.number = nextSerial_;
  if (DevSwitches::On(DevSwitch::AdsOff)) return GrantForTest(std::move(numbered));
  for (AdsBase* item : adsItems) {
    if (item && item->Rewarded_Show(numbered)) return nextSerial_++;
  }
  return 0;
}

int AdsManager::GrantForTest(AdsData numbered) {
  engine::Log::Info("Rewarded_Show granted without an ad (adsOff): " + numbered.id);
  if (PopupController* popups = PopupController::Instance()) popups->Toast(kTestToast);
  testGrants_.push_back(std::move(numbered));
  return nextSerial_++;
}

void AdsManager::Update() {
  if (testGrants_.empty()) return;
  // A listener may ask for another video while this one pays; that one waits for the next frame.
  std::vector<AdsData> due;
  // Swapping empties the member before listeners run, so a grant they add cannot invalidate the
  // iterators of the loop below.
  due.swap(testGrants_);
  for (const AdsData& grant : due) {
    HandleOnAdsEvent(ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS, grant);
    HandleOnAdsEvent(ADS_EVENT::REWARDED_ADS_CLOSE, grant);
  }
}

void AdsManager::Interstitial_Show(const AdsData& data) {
  if (!AdsEnabled() || DevSwitches::On(DevSwitch::AdsOff)) return;
  const double now = engine::Time::realtimeSinceStartup;
  // Counts from the last accepted show, or from 0 at first: with an interval of 30, a first
  // request at second 20 is dropped and one at second 30 goes through. A refused show does not
  // restart the wait.
  if (now - lastTimeInterstitial_Show < CurrentRemoteConfig()->adsInterval) return;
  for (AdsBase* item : adsItems) {
    if (item && item->Interstitial_Show(data)) {
      lastTimeInterstitial_Show = now;
      return;
    }
  }
}

bool AdsManager::Rewarded_HasCache() const {
  // Answers for the first back end only; an empty list or a null first entry counts as no cache.
  return !adsItems.empty() && adsItems.front() && adsItems.front()->Rewarded_HasCache();
}

void AdsManager::ReportShow(ADS_EVENT adsEvent, const AdsData& data) {
  const char* outcome = nullptr;
  switch (adsEvent) {
    case ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS:
      outcome = "rewarded";
      break;
    case ADS_EVENT::REWARDED_ADS_CLOSE:
      outcome = "closed";
      break;
    case ADS_EVENT::REWARDED_ADS_SHOW_FAILED:
      outcome = "show_failed";
      break;
    case ADS_EVENT::REWARDED_ADS_NOT_AVAILABLE:
      outcome = "not_available";
      break;
    case ADS_EVENT::INTERSTITIAL_CLOSE:
      outcome = "interstitial_closed";
      break;
    case ADS_EVENT::INTERSTITIAL_NOT_AVAILABLE:
      outcome = "interstitial_not_available";
      break;
    default:
      // Loads, opens and other events that settle no request leave no line in the report.
      return;
  }
  engine::RunReport::Append("adShows",
                            {{"t", engine::Time::realtimeSinceStartup},
                             // a request that found no video never got its serial
                             {"serial", adsEvent == ADS_EVENT::REWARDED_ADS_NOT_AVAILABLE ? 0 : data.number},
                             {"id", data.id},
                             {"outcome", outcome}});
}

// The order matters: the repeat check returns before the report and the listeners, so a repeated
// reward leaves neither a report line nor a second credit.
void AdsManager::HandleOnAdsEvent(ADS_EVENT adsEvent, const AdsData& data) {
  if (adsEvent == ADS_EVENT::NONE) return;
  if (adsEvent == ADS_EVENT::REWARDED_ADS_NOT_AVAILABLE || adsEvent == ADS_EVENT::REWARDED_ADS_SHOW_FAILED) {
    const std::string message(Localization::Get("24", "Ads not available now!"));
    if (showNotice)
      showNotice("NOTICE", message);
    else
      engine::Log::Warning("No notice box for: " + message);
  }
  if (adsEvent == ADS_EVENT::REWARDED_ADS_SHOW_SUCCESS) {
    // A network that reports one reward twice must not pay twice; serial 0 was never shown.
    if (data.number <= lastRewardedSerial_) return;
    // Recorded before the listeners run. Once serial 5 is paid, another 5 or a late 4 is dropped
    // and 6 passes.
    lastRewardedSerial_ = data.number;
  }
  ReportShow(adsEvent, data);
  // A slot no request has filled yet, as at the first preload, has an empty id and stops here.
  // Later loads still carry the last request's id, so a listener has to check the event code as
  // well.
  if (!data.id.empty()) OnAdsEvent.Invoke(adsEvent, data);
}

}  // namespace game
