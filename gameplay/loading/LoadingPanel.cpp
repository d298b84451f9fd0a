/*
 * Builds a progress cover and an error cover on one canvas and hands their parts to a controller
 * through its fields. The canvas and controller come first, so that later widgets can be stored in
 * the controller and the button callbacks can capture it. The error cover starts inactive, which
 * leaves the progress cover showing.
 */
#include "gameplay/loading/LoadingPanel.h"

#include "gameplay/loading/LoadSongFileCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {

using engine::Color;
using engine::UIFactory;
using engine::Vector2;
using S = MenuStyle;

constexpr float kNoticeWidth = 860.0f;

LoadSongFileCtrl* LoadingPanel::Build() {
  engine::GameObject* canvas = UIFactory::CreateCanvas("LoadingPanel", kSortingOrder);
  auto* ctrl = canvas->AddComponent<LoadSongFileCtrl>();

  engine::Image* cover =
      UIFactory::CreateImage("Loading", &canvas->transform(), Color{0.05f, 0.06f, 0.1f, 0.92f});
  ctrl->groupLoading = cover->gameObject();
  S::CoverWindow(cover);
  LocalizedText::Attach(UIFactory::CreateText("Title", &cover->transform(), "Loading", 64.0f), "100")
      ->GetComponent<engine::RectTransform>()
      ->Place({0.5f, 0.5f}, {0.0f, 120.0f}, {900.0f, 100.0f});
  engine::Image* track = UIFactory::CreateImage("Bar", &cover->transform(), Color{0.2f, 0.22f, 0.3f, 1.0f});
  track->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 36.0f});
  ctrl->fill = UIFactory::CreateImage("Fill", &track->transform(), Color{0.36f, 0.78f, 1.0f, 1.0f});
  // Filled and Horizontal make fillAmount, from 0 to 1, the share of the width that is drawn; 0 is
  // an empty bar.
  ctrl->fill->type = engine::Image::Type::Filled;
  ctrl->fill->fillMethod = engine::Image::FillMethod::Horizontal;
  ctrl->fill->fillAmount = 0.0f;

  engine::Image* error = UIFactory::CreateImage("Error", &canvas->transform(), S::kNight.WithAlpha(0.96f));
  ctrl->groupDownLoadError = error->gameObject();
  S::CoverWindow(error);
  engine::Image* card = S::Card("Card", &error->transform(), S::kCard);
  card->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kNoticeWidth, 700.0f});
  engine::Transform* c = &card->transform();
  ctrl->textError = TextFromData::Mark(S::Label("Message", c, "", 52.0f, S::kInk));
  ctrl->textError->wrap = true;
  // The text gets 860 - 100 = 760 units of the card's width, and with wrap on a longer message
  // breaks into lines.
  S::CentreAt(ctrl->textError, 60.0f, {kNoticeWidth - 100.0f, 240.0f});
  engine::Button* retry = LocalizedText::Attach(S::Pill("Retry", c, "Retry", S::kInk, S::kCard), "190");
  S::CentreAt(retry, 340.0f, {520.0f, 130.0f});
  // The lambda copies the raw pointer, so the controller must outlive the button; both belong to
  // the same canvas.
  retry->onClick.AddListener([ctrl] { ctrl->TryDownloadAgain(); });
  ctrl->buttonRetry = retry->gameObject();
  engine::Button* home = LocalizedText::Attach(S::Pill("Home", c, "Home", S::kLine, S::kInk), "170");
  S::CentreAt(home, 500.0f, {520.0f, 130.0f});
  home->onClick.AddListener([ctrl] { ctrl->BackToHome(); });
  // Switching off the parent hides the card, message and both buttons together.
  error->gameObject()->SetActive(false);
  return ctrl;
}

}  // namespace game
