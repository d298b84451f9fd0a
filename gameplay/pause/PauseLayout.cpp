/*
 * Builds the pause interface in code and wires it to a PauseMenu component added to the
 * controller's object. The pause button goes on the HUD, while the count-in text and the card get
 * a canvas of their own and start inactive. Clicks call into the menu, and the menu receives
 * pointers to the button, text and card.
 */
#include "gameplay/pause/PauseLayout.h"

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/pause/PauseMenu.h"
#include "gameplay/pause/PlayScreen.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {
namespace {

using engine::UIFactory;
using S = MenuStyle;

constexpr float kCardWidth = 760.0f;
constexpr float kButtonSize = 110.0f;

// Gives the card's buttons one size and look; label is the text they are built with and key goes
// to LocalizedText.
engine::Button* CardButton(const char* name, engine::Transform* card, const char* label, const char* key,
                           engine::Color color, engine::Color labelColor, float top) {
  engine::Button* b = LocalizedText::Attach(S::Pill(name, card, label, color, labelColor, 56.0f), key);
  S::CentreAt(b, top, {560.0f, 140.0f});
  return b;
}

}  // namespace

// Both pointers are used unchecked, so neither may be null.
PauseMenu* PauseLayout::Build(GamePlayCtrl* ctrl, engine::RectTransform* hud) {
  auto* menu = ctrl->gameObject()->AddComponent<PauseMenu>();
  menu->gamePlayCtrl = ctrl;
  if (auto* screen = ctrl->gameObject()->AddComponent<PlayScreen>()) screen->pauseMenu = menu;

  // Two bars, drawn: the button needs no picture of its own.
  engine::Button* pause =
      UIFactory::CreateButton("Pause", &hud->transform(), "", {}, S::kNight.WithAlpha(0.55f));
  pause->GetComponent<engine::RectTransform>()->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -100.0f},
                                                      {kButtonSize, kButtonSize});
  if (auto* image = pause->GetComponent<engine::Image>()) image->sprite = S::Rounded();
  // Centres 36 apart and bars 20 wide leave a gap of 16 between them.
  for (float x : {-18.0f, 18.0f}) {
    auto* bar = UIFactory::CreateImage("Bar", &pause->transform(), S::kCard);
    bar->rectTransform()->Place({0.5f, 0.5f}, {x, 0.0f}, {20.0f, 56.0f});
    // Keeps the bar out of hit testing, so a tap on it goes to the button.
    bar->raycastTarget = false;
  }
  // The handler captures a plain pointer, so the menu must exist for as long as the button can be
  // clicked.
  pause->onClick.AddListener([menu] { menu->Pause(); });
  menu->button = pause->gameObject();

  engine::GameObject* canvas = UIFactory::CreateCanvas("PauseCanvas", kSortingOrder);
  engine::Transform* root = &canvas->transform();
  auto* count = TextFromData::Mark(UIFactory::CreateText("CountIn", root, "3", 300.0f, S::kCard));
  count->fontStyle = engine::FontStyle::Bold;
  count->outlineColor = S::kInk;
  count->outlineWidth = 10.0f;
  count->raycastTarget = false;
  count->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 400.0f});
  count->gameObject()->SetActive(false);
  menu->countText = count;

  // An empty parent for shade and panel, so that one SetActive call shows or hides both.
  engine::GameObject* card = UIFactory::CreateRect("Card", root)->gameObject();
  card->GetComponent<engine::RectTransform>()->Stretch();
  // A button given no listener here: it takes the taps that miss the panel.
  S::CoverWindow(UIFactory::CreateButton("Shade", &card->transform(), "", {}, S::kNight.WithAlpha(0.78f)));
  engine::Image* panel = S::Card("Panel", &card->transform(), S::kCard);
  panel->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kCardWidth, 760.0f});
  engine::Transform* p = &panel->transform();
  S::CentreAt(LocalizedText::Attach(S::Label("Title", p, "<b>PAUSED</b>", 84.0f, S::kInk), "180"), 60.0f,
              {kCardWidth, 110.0f});
  // Offsets 220, 390 and 560 step by 170, leaving 30 between buttons 140 high; a further button
  // needs a taller panel.
  CardButton("Resume", p, "Resume", "181", S::kInk, S::kCard, 220.0f)->onClick.AddListener([menu] {
    menu->Resume();
  });
  CardButton("Restart", p, "Restart", "182", S::kLine, S::kInk, 390.0f)->onClick.AddListener([menu] {
    menu->Restart();
  });
  CardButton("Home", p, "Home", "170", S::kLine, S::kInk, 560.0f)->onClick.AddListener([menu] {
    menu->Home();
  });
  card->SetActive(false);
  menu->card = card;
  return menu;
}

}  // namespace game
