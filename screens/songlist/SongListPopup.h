#pragma once
// The popup "SongList": a list of songs (the songs not played yet); it closes itself once one of
// its cells starts a game.
#include <any>

#include "platform/core/Event.h"
#include "shell/navigation/Controller.h"

namespace game {

class SongScrollView;

class SongListPopup : public Controller {
 public:
  SongScrollView* songScrollView = nullptr;

  // `data`: a std::vector<SongDataModel>.
  void OnActived(const std::any& data) override;

  // Registers the popup's template under "Popups/SongList".
  static void Register();

 private:
  engine::Subscription played_;
};

}  // namespace game
