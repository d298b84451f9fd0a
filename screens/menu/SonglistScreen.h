#pragma once
// The home screen "Songlist": its tabs of song lists, with the menu layer shown over it. The back
// key asks whether to quit the game.
#include "platform/ui/ScreenBase.h"

namespace game {

class SonglistScreen : public engine::ScreenBase {
 public:
  void OnEnable() override;
  void OnKeyBack() override;
};

}  // namespace game
