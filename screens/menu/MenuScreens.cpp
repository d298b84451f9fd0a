/*
 * Sets up the menu layer in one pass. The menu and the home screen are handed over as functions
 * that build them, and each popup class registers itself. The popup canvas is built directly,
 * unless a controller exists. Loading the menu comes last, when its layout, the popups and their
 * controller are in place.
 */
#include "screens/menu/MenuScreens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScreenManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/developer/DevPanelPopup.h"
#include "screens/developer/LogViewerPopup.h"
#include "screens/menu/MenuLayout.h"
#include "screens/menu/SonglistLayout.h"
#include "screens/popups/ConfirmPopup.h"
#include "screens/popups/DeleteAcountPopup.h"
#include "screens/popups/FeedbackPopup.h"
#include "screens/popups/LoadingPopup.h"
#include "screens/popups/RatePopUp.h"
#include "screens/popups/SettingPopup.h"
#include "screens/songlist/SongListPopup.h"
#include "screens/songlist/WatchAdsPopup.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/SceneConstant.h"

namespace game {
namespace {

// Makes the controller's canvas its root and gives it a toast line, held twice: as a canvas group
// and as the text to fill in.
void BuildPopupController() {
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Popups", MenuScreens::kPopupOrder);
  auto* popups = canvas->AddComponent<PopupController>();
  popups->_root = canvas;
  engine::Text* toast = TextFromData::Mark(
      engine::UIFactory::CreateText("Toast", &canvas->transform(), "", 44.0f, MenuStyle::kCard));
  // Anchored to the middle of the bottom edge and 300 units up, more than the 180 units of the
  // bottom bar.
  toast->rectTransform()->Place({0.5f, 0.0f}, {0.0f, 300.0f}, {900.0f, 110.0f});
  popups->_toast = toast->gameObject()->AddComponent<engine::CanvasGroup>();
  popups->_toastText = toast;
}

}  // namespace

void MenuScreens::Install() {
  engine::RenderSystem::screenColor = MenuStyle::kPaper;  // the screens' paper runs on beside their column
  engine::ScreenManager::RegisterLayout(SceneConstant::Menu, [] { return MenuLayout::Build(); });
  engine::SceneManager::RegisterScene(SceneConstant::Songlist,
                                      [](engine::Scene&) { SonglistLayout::Build(); });
  SongListPopup::Register();
  ConfirmPopup::Register();
  SettingPopup::Register();
  RatePopUp::Register();
  FeedbackPopup::Register();
  DeleteAcountPopup::Register();
  LoadingPopup::Register();
  WatchAdsPopup::Register();
  DevPanelPopup::Register();
  LogViewerPopup::Register();
  // A repeated call keeps the controller that is already there, so no second popup canvas appears.
  if (!PopupController::Instance()) BuildPopupController();
  engine::ScreenManager::LoadMenu(SceneConstant::Menu);
}

}  // namespace game
