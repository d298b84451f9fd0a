#include "session/ads/AdsManager.h"

#include <string>

#include "platform/core/Log.h"
#include "session/ads/AnalyticHelper.h"

namespace game {

engine::Event<ADS_EVENT, const AdsData&> AdsManager::OnAdsEvent;

void AdsManager::Init() {
  if (inited) return;
  inited = true;
  engine::Log::Info("-----> AdsManager Inited!");
}

void AdsManager::Rewarded_Show(const AdsData& data) {
  AnalyticHelper::Log("rewarded_ads_click", {std::string("placement"), data.placement});
}

void AdsManager::Interstitial_Show(const AdsData& /*data*/) {}

bool AdsManager::Rewarded_HasCache() const {
  return false;
}

}  // namespace game
