#pragma once
// The menu-music toggle: shows `on` while the menu music is on ("CACHING_BG_SONG" below 1) and
// `off` otherwise; a tap flips the stored state. Switching back on plays the built-in tune.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class BgSongSetting : public engine::Component {
 public:
  engine::Image* img = nullptr;
  std::shared_ptr<engine::Sprite> on;
  std::shared_ptr<engine::Sprite> off;
  int state = 0;

  void OnEnable() override;
  // Bound to the toggle's button.
  void OnClick();

 private:
  void ShowState();
};

}  // namespace game
