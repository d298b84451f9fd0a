#pragma once
// The level badge: "LV. n" and a ring filled by the progress to the next level. Seven taps on it
// within two seconds open the developer panel.
#include "screens/developer/TapBurst.h"
#include "screens/menu/TopBarElement.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class TopBarLevel : public TopBarElement {
 public:
  float targetFill = 167.0f;
  engine::Image* fillImg = nullptr;

  // The fraction of the way to the next level.
  static float Progress(float level);
  void OnGameProfileChange() override;
  // Bound to the badge.
  void OnElementClicked();

 private:
  TapBurst developerTaps_{7, 2.0};
};

}  // namespace game
