/*
 * Runs the app's start-up as one coroutine. Awake subscribes to the first-scene event and Start
 * opens the loading screen; when the event comes, the menu starts loading and waitInit begins.
 * waitInit polls once a frame through two timed waits, then goes through analytics, ads, game
 * services, localisation and notifications in that order. Each of these steps records its frame in
 * progress, and done is set last.
 */
#include "session/startup/InitGameManager.h"

#include <fmt/format.h>

#include "data/config/RemoteConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/Network.h"
#include "platform/storage/AppInfo.h"
#include "platform/ui/ScreenManager.h"
#include "session/ads/AdsManager.h"
#include "session/ads/AnalyticHelper.h"
#include "session/config/RemoteConfigService.h"
#include "session/l10n/LocationService.h"
#include "session/notify/LocalPushService.h"
#include "session/services/GameServices.h"

namespace game {

using engine::Log;
using engine::ScreenManager;
using engine::Time;

InitGameManager* InitGameManager::Instance = nullptr;

void InitGameManager::Awake() {
  Instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  ScreenManager::SetLoadingSceneName(loadingSceneName);
  // Subscribed here, before Start opens the loading screen, so the event cannot come before there
  // is a listener.
  firstScene_ = ScreenManager::onFirstSceneLoaded.Subscribe(this, [this] { OnFirstSceneLoad(); });
  engine::AppInfo::SetTargetFrameRate(kTargetFrameRate);
}

void InitGameManager::Start() {
  ScreenManager::OpenScreen(ScreenManager::loadingSceneName());
}

void InitGameManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void InitGameManager::OnFirstSceneLoad() {
  // Dropped on first use, so a later event cannot start a second waitInit.
  firstScene_.Reset();
  ScreenManager::LoadMenu(menuSceneName);
  StartRoutine(waitInit());
}

bool InitGameManager::FetchSettled() const {
  const RemoteConfigService* config = RemoteConfigService::Instance;
  // With no configuration service there is nothing to wait for, so the fetch counts as settled.
  return !config || config->initCompleted || config->fetchFailed;
}

engine::Routine InitGameManager::waitInit() {
  co_await engine::EndOfFrame();
  time = Time::realtimeSinceStartup;
  timeOut = 0.0;
  isOffline = !engine::Network::IsReachable();
  progress.isOffline = isOffline;

  // Phase 1: the remote configuration. A failed fetch ends it too: nothing more is coming.
  while (!isOffline && timeOut < kFetchWaitSeconds && !FetchSettled()) {
    co_await engine::NextFrame();
    // Counts frame time, while fetchSeconds measures real time, so the two can differ.
    timeOut += Time::deltaTime;
  }
  progress.fetchTimedOut = timeOut >= kFetchWaitSeconds;
  if (progress.fetchTimedOut) Log::Info("-----> Fetch Firebase Remote config time out!");
  progress.fetchSeconds = Time::realtimeSinceStartup - time;
  Log::Info(fmt::format("-----> Finished fetch Firebase: {}", *progress.fetchSeconds));
  // Each phase has its own allowance: if the 5.0 from a timed-out fetch were kept, the test
  // against 3.0 would fail at once and the menu wait would be skipped.
  timeOut = 0.0;
  time = Time::realtimeSinceStartup;

  // Phase 2: the menu.
  while (!(menuShown ? menuShown() : ScreenManager::isMenuShown()) && timeOut < kMenuWaitSeconds) {
    co_await engine::NextFrame();
    timeOut += Time::deltaTime;
  }

  progress.analyticsFrame = Time::frameCount;
  AnalyticHelper::Init();
  progress.menuSeconds = Time::realtimeSinceStartup - time;
  Log::Info(fmt::format("-----> Finished load Menu: {}", *progress.menuSeconds));

  // Whatever configuration is current now decides about starting the ads early.
  progress.adsFrame = Time::frameCount;
  if (CurrentRemoteConfig()->initAdsAtFirstTime)
    if (AdsManager* ads = AdsManager::Instance()) ads->Init();

  progress.servicesFrame = Time::frameCount;
  if (GameServices::instance) GameServices::instance->Init();

  progress.localizationFrame = Time::frameCount;
  if (LocationService::Instance) LocationService::Instance->InitLocalization();

  progress.notificationsFrame = Time::frameCount;
  if (LocalPushService::Instance) LocalPushService::Instance->Init();
  progress.done = true;
}

}  // namespace game
