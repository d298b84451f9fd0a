/*
 * Fills the instruments list from the remote configuration each time the screen is enabled, then
 * redraws the visible rows on every profile change until it is disabled. Changes of the player's
 * data thus reach the rows without a reload, while a changed configuration shows at the next
 * enabling.
 */
#include "screens/instruments/InstrumentsScreen.h"

#include <algorithm>

#include "data/config/RemoteConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "screens/instruments/InstrumentChoice.h"
#include "screens/instruments/InstrumentScrollView.h"
#include "screens/instruments/InstrumentsLayout.h"
#include "session/services/GameServices.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

void InstrumentsScreen::Register() {
  engine::SceneManager::RegisterScene(SceneConstant::Instruments,
                                      [](engine::Scene&) { InstrumentsLayout::Build(); });
}

// Works on its own copy of the list. With "strings" alone the result is piano, strings; a piano
// that is already configured keeps its place, name and price.
std::vector<InstrumentInfo> InstrumentsScreen::WithPiano(std::vector<InstrumentInfo> configured) {
  const bool hasPiano = std::any_of(configured.begin(), configured.end(), [](const InstrumentInfo& info) {
    return info.id == InstrumentChoice::kPiano;
  });
  if (!hasPiano)
    configured.insert(configured.begin(), InstrumentInfo{InstrumentChoice::kPiano, "Piano", "", 0});
  return configured;
}

void InstrumentsScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ShowMenu();
  // Looked up once and kept for later enablings.
  if (!scrollCtrl) scrollCtrl = gameObject()->GetComponentInChildren<InstrumentScrollView>();
  if (scrollCtrl) scrollCtrl->ReloadData(WithPiano(CurrentRemoteConfig()->instrumentConfig.InstrumentInfos));
  profile_ = GameServices::OnGameProfileChange.Subscribe(this, [this] {
    if (scrollCtrl) scrollCtrl->RefreshRows();
  });
}

// Ends the subscription, whose callback uses this screen.
void InstrumentsScreen::OnDisable() {
  profile_.Reset();
}

void InstrumentsScreen::OnKeyBack() {
  engine::ScreenBase::OnKeyBack();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ChangeScreen(SceneConstant::Songlist, false);
}

}  // namespace game
