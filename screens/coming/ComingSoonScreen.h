#pragma once
// The stand-in for a bottom-bar or menu screen whose own screen comes later ("Instruments",
// "Leaderboard", "Discover", "Challenge"): it says the screen is coming, with the menu layer shown,
// so opening it breaks nothing.
#include <string>
#include <vector>

#include "platform/ui/ScreenBase.h"

namespace game {

class ComingSoonScreen : public engine::ScreenBase {
 public:
  static inline const std::vector<std::string> kScreens{"Instruments", "Leaderboard", "Discover", "Challenge"};

  // Registers a stand-in under each of kScreens that has no screen yet.
  static void Register();
  // Builds the stand-in for that screen into the active scene.
  static void Build(const std::string& screenName);

  void OnEnable() override;
};

}  // namespace game
