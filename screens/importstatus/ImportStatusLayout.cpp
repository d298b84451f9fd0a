/*
 * Builds the import card in code and wires it to its ImportStatus component. Build creates a
 * lasting canvas, puts the component on it, then fills in its pointers to the card, message, bar,
 * hint and buttons, which the component later shows, hides and writes to. It attaches no tap
 * listeners itself; what a new song's "Play" does is handed over as a function.
 */
#include "screens/importstatus/ImportStatusLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/importstatus/ImportStatus.h"
#include "screens/menu/MenuLayout.h"
#include "session/l10n/LocalizedText.h"
#include "session/services/GameServices.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/SceneConstant.h"

namespace game {

namespace {

constexpr engine::Vector2 kCardSize{1000.0f, 250.0f};
// Above the menu's bottom bar, so a result waiting to be read leaves the way to the other screens open.
constexpr float kCardBottom = MenuLayout::kBottomHeight + 20.0f;

// Popups close before the run is asked for. Where either instance is absent its step is skipped,
// so without GameServices no run starts.
void PlayFromStatus(const SongDataModel& song) {
  if (PopupController* popups = PopupController::Instance()) popups->forceCloseAllPopups();
  if (GameServices* services = GameServices::instance)
    services->PlayGame(song, GameMode::Normal, "import_status", SceneConstant::Songlist);
}

}  // namespace

ImportStatus* ImportStatusLayout::Build() {
  using S = MenuStyle;
  engine::GameObject* canvas = engine::UIFactory::CreateCanvas("ImportStatus", ImportStatus::kSortingOrder);
  engine::SceneManager::DontDestroyOnLoad(canvas);
  // The component sits on the canvas and not on the card, so its Update and its subscriptions go
  // on while the card is inactive.
  auto* status = canvas->AddComponent<ImportStatus>();
  status->playSong = PlayFromStatus;

  engine::Button* card = engine::UIFactory::CreateButton("Card", &canvas->transform(), "", {}, S::kNight);
  auto* cardImage = card->GetComponent<engine::Image>();
  cardImage->sprite = S::Rounded();
  cardImage->type = engine::Image::Type::Sliced;
  card->GetComponent<engine::RectTransform>()->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kCardBottom},
                                                     kCardSize);
  status->card = card->gameObject();
  status->cardButton = card;

  // File names, song titles and the reader's messages.
  status->message = TextFromData::Mark(engine::UIFactory::CreateText(
      "Message", &card->transform(), "", 36.0f, S::kCard, engine::TextAnchor::UpperLeft));
  S::At(status->message, {40.0f, 24.0f}, {920.0f, 130.0f});

  engine::Image* bar = S::Card("Bar", &card->transform(), S::kMuted);
  // The bar, the hint and "Play" share the strip from 154 to 230 down the card. They can overlap
  // because Refresh shows the bar only during an import and the other two only without one.
  S::At(bar, {40.0f, 175.0f}, {920.0f, 36.0f});
  // Taps must reach what lies behind the card during an import, so neither the bar nor its fill
  // catches them.
  bar->raycastTarget = false;
  status->bar = bar->gameObject();
  status->barFill = engine::UIFactory::CreateImage("Fill", &bar->transform(), S::kAccent);
  status->barFill->type = engine::Image::Type::Filled;
  status->barFill->fillMethod = engine::Image::FillMethod::Horizontal;
  status->barFill->rectTransform()->Stretch(4.0f, 4.0f, 4.0f, 4.0f);
  status->barFill->raycastTarget = false;

  status->dismissHint = LocalizedText::Attach(
      S::Label("DismissHint", &card->transform(), "Tap to close", 30.0f, S::kLine), "720");
  S::At(status->dismissHint, {40.0f, 166.0f}, {500.0f, 60.0f});
  status->dismissHint->alignment = engine::TextAnchor::MiddleLeft;

  status->play =
      LocalizedText::Attach(S::Pill("Play", &card->transform(), "Play", S::kAccent, S::kInk, 44.0f), "719");
  S::At(status->play, {720.0f, 154.0f}, {240.0f, 76.0f});

  status->card->SetActive(false);
  return status;
}

}  // namespace game
