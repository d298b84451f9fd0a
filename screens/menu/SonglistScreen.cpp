#include "screens/menu/SonglistScreen.h"

#include "shell/navigation/ScreenTransition.h"

namespace game {

void SonglistScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ShowMenu();
}

}  // namespace game
