#pragma once
// The stand-in for a menu screen whose own screen comes later ("Challenge"): it says the screen is
// coming, with the menu layer shown, so opening it breaks nothing; its button and the back key
// return to the home screen (the challenge stand-in has no bottom bar to leave by).
#include <string>
#include <vector>

#include "platform/ui/ScreenBase.h"

namespace game {

class ComingSoonScreen : public engine::ScreenBase {
 public:
  static inline const std::vector<std::string> kScreens{"Challenge"};

  // Registers a stand-in under each of kScreens that has no screen yet.
  static void Register();
  // Builds the stand-in for that screen into the active scene.
  static void Build(const std::string& screenName);

  // Bound to its button; the back key does the same.
  void GoHome();

  void OnEnable() override;
  void OnKeyBack() override;
};

}  // namespace game
