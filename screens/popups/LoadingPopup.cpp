/*
 * Builds the spinner panel and registers that builder under the popup's name. The controller is
 * added to the inactive root before PopupFrame::Frame, which writes the animation and the order
 * into it.
 */
#include "screens/popups/LoadingPopup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/popups/LoadingSpinner.h"
#include "screens/popups/PopupFrame.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/Controller.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"

namespace game {
namespace {

using S = MenuStyle;

engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = PopupFrame::Root(PopupNames::Loading, parent);
  auto* popup = root->gameObject()->AddComponent<Controller>();
  engine::Transform* p = &PopupFrame::Frame(root, popup, {420.0f, 360.0f})->transform();
  engine::Image* ring =
      engine::UIFactory::CreateImage("Spinner", p, S::kAccentInk, S::Picture("Art/UI/ring"));
  // LoadingSpinner changes only the fill amount and direction, so the picture needs a radial fill
  // for the arc to show.
  ring->type = engine::Image::Type::Filled;
  ring->fillMethod = engine::Image::FillMethod::Radial360;
  S::CentreAt(ring, 50.0f, {160.0f, 160.0f});
  // The root is still inactive here, so `ring` is set before the spinner's OnEnable first draws
  // with it.
  ring->gameObject()->AddComponent<LoadingSpinner>()->ring = ring;
  S::CentreAt(LocalizedText::Attach(S::Label("Label", p, "Loading", 44.0f, S::kInk), "100"), 240.0f,
              {380.0f, 70.0f});
  return root->gameObject();
}

}  // namespace

void LoadingPopup::Register() {
  PopupTemplates::Register("Popups/" + PopupNames::Loading, Build);
}

}  // namespace game
