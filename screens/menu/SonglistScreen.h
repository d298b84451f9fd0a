#pragma once
// The home screen "Songlist": its tabs of song lists, with the menu layer shown over it.
#include "platform/ui/ScreenBase.h"

namespace game {

class SonglistScreen : public engine::ScreenBase {
 public:
  void OnEnable() override;
};

}  // namespace game
