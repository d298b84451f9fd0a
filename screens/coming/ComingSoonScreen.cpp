/*
 * Builds a placeholder screen under a scene name. Register gives the scene manager a builder for a
 * name that has no scene yet; Build then lays out a card with the title and message and a button
 * below it. The button and the back key both end in GoHome, which changes to the song list, and
 * OnEnable brings up the menu layer.
 */
#include "screens/coming/ComingSoonScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "session/l10n/Localization.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

using S = MenuStyle;

namespace {

// The screen's name as the bottom bar shows it.
std::string Title(const std::string& screenName) {
  // Pairs a screen name with its text key. The name is also passed as the fallback text, and a
  // name without a pair is shown as it is.
  static const std::pair<const char*, const char*> kKeys[] = {{"Challenge", "146"}};
  for (const auto& [name, key] : kKeys)
    if (screenName == name) return std::string(Localization::Get(key, screenName));
  return screenName;
}

}  // namespace

void ComingSoonScreen::Register() {
  for (const std::string& name : kScreens)
    if (!engine::SceneManager::HasScene(name))
      engine::SceneManager::RegisterScene(name, [name](engine::Scene&) { Build(name); });
}

void ComingSoonScreen::Build(const std::string& screenName) {
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas(screenName);
  canvas->AddComponent<ComingSoonScreen>();
  engine::UIFactory::CreateImage("Background", &canvas->transform(), S::kPaper)->raycastTarget = false;
  engine::Image* card = S::Card("Card", &canvas->transform(), S::kCard);
  card->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 60.0f}, {860.0f, 520.0f});
  engine::Image* note =
      engine::UIFactory::CreateImage("Icon", &card->transform(), S::kAccent, S::Picture("Art/Menu/songs"));
  S::CentreAt(note, 60.0f, {160.0f, 160.0f});
  S::CentreAt(TextFromData::Mark(
                  S::Label("Title", &card->transform(), "<b>" + Title(screenName) + "</b>", 72.0f, S::kInk)),
              250.0f, {800.0f, 100.0f});
  S::CentreAt(
      LocalizedText::Attach(S::Label("Message", &card->transform(), "Coming soon", 52.0f, S::kMuted), "130"),
      370.0f, {800.0f, 80.0f});
  auto* screen = canvas->GetComponent<ComingSoonScreen>();
  engine::Button* home = LocalizedText::Attach(
      S::Pill("Home", &canvas->transform(), "Back to songs", S::kAccent, S::kInk), "131");
  home->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, -330.0f}, {560.0f, 130.0f});
  // The raw pointer is good for as long as the button exists, since the screen component sits on
  // the canvas that holds the button.
  home->onClick.AddListener([screen] { screen->GoHome(); });
}

void ComingSoonScreen::GoHome() {
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ChangeScreen(SceneConstant::Songlist, false);
}

void ComingSoonScreen::OnKeyBack() {
  GoHome();
}

void ComingSoonScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ShowMenu();
}

}  // namespace game
