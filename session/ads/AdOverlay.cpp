#include "session/ads/AdOverlay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Sprite.h"
#include "platform/services/AdNetworkSimulator.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "session/l10n/Localization.h"

namespace game {

namespace {
using engine::AdNetworkSimulator;

engine::RectTransform* Rect(engine::GameObject* object) {
  return object->GetComponent<engine::RectTransform>();
}
}  // namespace

AdOverlay* AdOverlay::Build() {
  using engine::UIFactory;
  // A root of its own, so that clicks name it "AdOverlay/Close"; it lives as long as the ad manager.
  engine::GameObject* canvas = UIFactory::CreateCanvas("AdOverlay", kSortingOrder);
  engine::SceneManager::DontDestroyOnLoad(canvas);
  auto* overlay = canvas->AddComponent<AdOverlay>();

  // The full-screen picture is the ad itself: a click on it is the ad's click, and it takes every
  // pointer meant for what lies below.
  engine::Button* content =
      UIFactory::CreateButton("Content", &canvas->transform(), "", {}, engine::Color::FromRgb(0x20264a));
  Rect(content->gameObject())->Stretch();
  content->onClick.AddListener([] { AdNetworkSimulator::Shared().Click(); });

  engine::Text* banner = UIFactory::CreateText("TestAd", &canvas->transform(),
                                               std::string(Localization::Get("302", "TEST AD")), 96.0f);
  Rect(banner->gameObject())->Place({0.5f, 0.5f}, {0.0f, 520.0f}, {800.0f, 140.0f});

  for (const std::string& file : engine::Resources::ListFiles("Covers")) {
    const std::string name = file.substr(0, file.rfind('.'));
    if (name != "DefaultCover") overlay->covers_.push_back("Covers/" + name);
  }
  overlay->cover_ = UIFactory::CreateImage("Cover", &canvas->transform(), engine::Color::White());
  Rect(overlay->cover_->gameObject())->Place({0.5f, 0.5f}, {0.0f, 100.0f}, {600.0f, 600.0f});
  overlay->cover_->raycastTarget = false;

  overlay->countdown_ = UIFactory::CreateText("Countdown", &canvas->transform(), "", 56.0f);
  Rect(overlay->countdown_->gameObject())->Place({0.5f, 0.5f}, {0.0f, -320.0f}, {800.0f, 100.0f});

  engine::Button* close = UIFactory::CreateButton("Close", &canvas->transform(), "X");
  Rect(close->gameObject())->Place({1.0f, 1.0f}, {-100.0f, -100.0f}, {120.0f, 120.0f});
  close->onClick.AddListener([] { AdNetworkSimulator::Shared().Close(); });
  overlay->close_ = close->gameObject();

  overlay->parts_ = {content->gameObject(), banner->gameObject(), overlay->cover_->gameObject(),
                     overlay->countdown_->gameObject(), close->gameObject()};
  overlay->Show(false);
  return overlay;
}

void AdOverlay::Show(bool shown) {
  shown_ = shown;
  shownSeconds_ = -1;
  shownEarned_ = false;
  // The parts go, not the layer: this component must keep watching the network.
  for (engine::GameObject* part : parts_) part->SetActive(shown);
  engine::InputSystem::SetBackKeyBlocked(shown);
  if (!shown) {
    sounds_.Release();
    return;
  }
  if (!covers_.empty())
    cover_->sprite = engine::Sprite::FromResource(covers_[coversShown_++ % covers_.size()], {1.0f, 1.0f});
}

void AdOverlay::OnDestroy() {
  if (!shown_) return;
  // Leaves neither Escape blocked nor the game's sound paused; the parts go with this object.
  engine::InputSystem::SetBackKeyBlocked(false);
  sounds_.Release();
}

void AdOverlay::Update() {
  const auto& ad = AdNetworkSimulator::Shared().Showing();
  if (!ad) {
    if (shown_) Show(false);
    return;
  }
  if (!shown_) Show(true);
  sounds_.Hold();  // each frame: a sound the game starts under the ad waits too
  const int seconds = ad->SecondsLeft();
  const bool earned = ad->kind == AdNetworkSimulator::AdKind::Rewarded && ad->rewarded;
  close_->SetActive(ad->Closable());
  if (seconds == shownSeconds_ && earned == shownEarned_) return;
  shownSeconds_ = seconds;
  shownEarned_ = earned;
  if (ad->kind == AdNetworkSimulator::AdKind::Interstitial)
    countdown_->SetText(seconds > 0 ? std::to_string(seconds) : std::string());
  else if (earned)
    countdown_->SetText(std::string(Localization::Get("301", "Reward earned!")));
  else
    countdown_->SetText(Localization::Format("300", "Reward in {0}", seconds));
}

}  // namespace game
