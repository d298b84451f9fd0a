#pragma once
// The menu layer above every screen: the top bar, the bottom tab bar (shown only on the four tab
// screens) and the challenge and settings buttons. `loaded` tells start-up the menu is up.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/ScreenBase.h"

namespace game {

class MenuBottom;

class MenuScreen : public engine::ScreenBase {
 public:
  static inline bool loaded = false;

  MenuBottom* menuBot = nullptr;
  std::vector<std::string> sceneShowBottom{"Songlist", "Leaderboard", "Instruments", "Discover"};

  // The bottom bar on the tab screens, hidden on every other.
  void ApplyBottomBarRule(const std::string& screenName);
  // Bound to the menu's buttons.
  void GoChallenge();
  void OnSettingClicked();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription sceneChange_;
};

}  // namespace game
