/*
 * Registers a builder for the loading scene: one canvas with a full-size background and a centred
 * title. InitGameManager opens the scene by name, so kName must match its loadingSceneName,
 * "Loading".
 */
#include "session/startup/LoadingSplash.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenBase.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {

void LoadingSplash::Register() {
  // Only the builder is handed over here; the canvas and its widgets are made when the scene is
  // loaded.
  engine::SceneManager::RegisterScene(kName, [](engine::Scene&) {
    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Loading");
    canvas->AddComponent<engine::ScreenBase>();
    engine::UIFactory::CreateImage("Background", &canvas->transform(), MenuStyle::kNight)
        ->rectTransform()
        ->Stretch();
    // The game's name is not translated: marked like a text from data.
    engine::Text* title = TextFromData::Mark(
        engine::UIFactory::CreateText("Title", &canvas->transform(), "Lanesong", 96.0f, MenuStyle::kCard));
    title->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 160.0f});
  });
}

}  // namespace game
