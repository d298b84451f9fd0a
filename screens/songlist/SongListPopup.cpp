/*
 * Builds the song-list popup from code and runs it. Register must come before the popup is first
 * opened, as it hands Build to the template registry. OnActived then receives the songs, passes
 * them to the SongScrollView that Build wired up, and listens for a cell starting a game, which
 * closes the popup just as the Close button does.
 */
#include "screens/songlist/SongListPopup.h"

#include <vector>

#include "data/records/SongDataModel.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/songlist/ItemSongLayout.h"
#include "screens/songlist/SongScrollView.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/BotToTopAnimation.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"

namespace game {
namespace {

using engine::UIFactory;
using S = MenuStyle;

// Creates the tree under one root: a shade over the window, and a panel with the title, the Close
// button and the masked list. The popup component gets pointers to the list and the animation
// here, and OnActived does nothing without the list.
engine::GameObject* Build(engine::Transform* parent) {
  engine::RectTransform* root = UIFactory::CreateRect(PopupNames::SongList, parent);
  auto* popup = root->gameObject()->AddComponent<SongListPopup>();
  // Created before the panel, so that as the earlier sibling it is drawn behind it.
  engine::Image* shade = UIFactory::CreateImage("Shade", &root->transform(), S::kNight.WithAlpha(0.7f));
  S::CoverWindow(shade);
  engine::Image* panel = S::Card("Panel", &root->transform(), S::kPaper);
  panel->rectTransform()->Stretch(20.0f, 200.0f, 20.0f, 200.0f);
  engine::Text* title = LocalizedText::Attach(
      S::Label("Title", &panel->transform(), "<b>New songs</b>", 60.0f, S::kInk), "160");
  S::CentreAt(title, 30.0f, {700.0f, 90.0f});
  engine::Button* close = LocalizedText::Attach(
      S::Pill("Close", &panel->transform(), "Close", S::kNight, S::kCard, 44.0f), "161");
  close->GetComponent<engine::RectTransform>()->Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, -30.0f},
                                                      {200.0f, 90.0f});
  close->onClick.AddListener([popup] { popup->OnClose(); });

  engine::RectTransform* view = UIFactory::CreateRect("List", &panel->transform());
  view->Stretch(0.0f, 30.0f, 0.0f, 150.0f);
  // The mask clips to the graphic on its own object, so the view needs an Image even though
  // nothing of it should be seen: its alpha is zero and the mask doesn't show it.
  view->gameObject()->AddComponent<engine::Image>()->color = engine::Color::White().WithAlpha(0.0f);
  view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  engine::RectTransform* content = UIFactory::CreateRect("Content", view->gameObject());
  view->gameObject()->AddComponent<engine::ScrollRect>()->content = content;
  auto* list = view->gameObject()->AddComponent<SongScrollView>();
  list->scroller = view->gameObject()->AddComponent<engine::RecyclingListView>();
  // The list hands this to ItemSongGUI::Dequeue whenever it needs a cell, so the popup uses the
  // standard song cell.
  list->cellTemplate = [](engine::Transform* cellParent) { return ItemSongLayout::Build(cellParent); };
  popup->songScrollView = list;

  auto* animation = root->gameObject()->AddComponent<BotToTopAnimation>();
  // The shade gets a CanvasGroup of its own, so the animation can treat the background separately
  // from the panel.
  animation->Background = shade->gameObject()->AddComponent<engine::CanvasGroup>();
  animation->Panel = panel->rectTransform();
  popup->SceneAnimation = animation;
  popup->doAnimation = true;
  return root->gameObject();
}

}  // namespace

void SongListPopup::Register() {
  PopupTemplates::Register("Popups/" + PopupNames::SongList, Build);
}

void SongListPopup::OnActived(const std::any& data) {
  // The pointer form of any_cast gives null for empty data or another type instead of throwing,
  // and the popup then keeps the list as it was.
  const auto* songs = std::any_cast<std::vector<SongDataModel>>(&data);
  if (!songs || !songScrollView) return;
  songScrollView->Init(*songs);
  // Whichever cell started the game doesn't matter, so its pointer is ignored.
  played_ = songScrollView->OnPlayGame.Subscribe(this, [this](ItemSongGUI*) { OnClose(); });
}

}  // namespace game
