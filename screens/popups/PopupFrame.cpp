/*
 * Assembles the shared parts of a zooming popup and hands them to its Controller. Root comes
 * first, then the caller adds its controller to that root, and Frame connects the two.
 */
#include "screens/popups/PopupFrame.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/Controller.h"
#include "shell/navigation/ZoomAnimation.h"

namespace game {

engine::RectTransform* PopupFrame::Root(const std::string& name, engine::Transform* parent) {
  engine::RectTransform* root = engine::UIFactory::CreateRect(name, parent);
  root->gameObject()->SetActive(false);
  return root;
}

engine::Image* PopupFrame::Frame(engine::RectTransform* root, Controller* popup, engine::Vector2 panelSize) {
  using S = MenuStyle;
  // The shade is created before the card, so as the earlier sibling it lies beneath the card and
  // leaves the card's buttons reachable.
  engine::Button* shade =
      engine::UIFactory::CreateButton("Shade", &root->transform(), "", {}, S::kNight.WithAlpha(0.7f));
  S::CoverWindow(shade);
  engine::Image* panel = S::Card("Panel", &root->transform(), S::kCard);
  panel->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, panelSize);

  auto* animation = root->gameObject()->AddComponent<ZoomAnimation>();
  // Shade and card get separate canvas groups, so the animation can treat the background and the
  // panel differently.
  animation->Background = shade->gameObject()->AddComponent<engine::CanvasGroup>();
  animation->Panel = panel->gameObject()->AddComponent<engine::CanvasGroup>();
  popup->SceneAnimation = animation;
  popup->doAnimation = true;
  popup->order = kOnTop;
  return panel;
}

}  // namespace game
