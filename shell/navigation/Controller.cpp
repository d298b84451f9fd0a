/*
 * The hooks do nothing by default, so a popup overrides just those it needs; closing goes through
 * the popup controller, keyed by the object's name.
 */
#include "shell/navigation/Controller.h"

#include "platform/core/GameObject.h"
#include "shell/navigation/PopupController.h"

namespace game {

const std::string& Controller::SceneName() const {
  return gameObject()->name();
}
void Controller::OnActived(const std::any&) {}
void Controller::OnDeactived() {}
void Controller::OnShown(const std::any&) {}
void Controller::OnHidden() {}

void Controller::OnClose() {
  if (PopupController* popups = PopupController::Instance()) popups->Close(SceneName(), doAnimation, nullptr);
}

}  // namespace game
