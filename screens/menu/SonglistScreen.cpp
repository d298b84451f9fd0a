#include "screens/menu/SonglistScreen.h"

#include "screens/ScreenTransition.h"

namespace game {

void SonglistScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ShowMenu();
}

}  // namespace game
