#pragma once
// The house ads' screen: while the ad network has an ad up, a layer "AdOverlay" above the menu and
// the popups shows "TEST AD" over a built-in song's cover (the next one with each ad), the
// countdown ("Reward in {0}", then "Reward earned!" for a video) and "AdOverlay/Close". It swallows
// every pointer below it and Escape, and the game's sound is paused under it and plays on after.
// A click on "AdOverlay/Content" is the ad's click. It follows the network each frame on real
// time, so a paused game does not stop it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "session/ads/SoundsUnderAd.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class AdOverlay : public engine::Component {
 public:
  static constexpr int kSortingOrder = 1000;  // above the popups (300)

  // Builds the layer, hidden, on an object of its own that survives scene loads.
  static AdOverlay* Build();

  void Update() override;
  void OnDestroy() override;

 private:
  void Show(bool shown);

  std::vector<engine::GameObject*> parts_;
  std::vector<std::string> covers_;  // the built-in covers, in name order
  int coversShown_ = 0;
  engine::Image* cover_ = nullptr;
  engine::Text* countdown_ = nullptr;
  engine::GameObject* close_ = nullptr;
  bool shown_ = false;
  int shownSeconds_ = -1;  // the countdown on screen, to redraw only when it changes
  bool shownEarned_ = false;
  SoundsUnderAd sounds_;
};

}  // namespace game
