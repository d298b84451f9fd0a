/*
 * Assembles the home screen and wires its parts together. The canvas carries the screen logic and
 * the component that follows the top bar, while the tab row carries the TabController. No tab or
 * list is built here: the controller receives functions that it calls when it starts, so those
 * must be set before then.
 */
#include "screens/menu/SonglistLayout.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/menu/FitPosRect.h"
#include "screens/menu/MenuLayout.h"
#include "screens/menu/SongListTemplate.h"
#include "screens/menu/SonglistScreen.h"
#include "screens/menu/TabController.h"
#include "screens/menu/TabElement.h"
#include "screens/menu/TabsFollowTopBar.h"
#include "screens/songlist/HomeScrollView.h"
#include "screens/songlist/NotPlayedSongButton.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {
namespace {

using engine::UIFactory;
using S = MenuStyle;

// Five tabs ("For you", the three shipped locations and "My songs") fit left of the new-songs button.
constexpr float kTabWidth = 146.0f;
// A tab takes 146 + 6 = 152 units, so the fifth starts at 40 + 4 * 152 = 648 and ends at 794, just
// before the button at 800.
constexpr float kTabGap = 6.0f;

TabElement* BuildTab(engine::Transform* row, int position) {
  engine::Button* button = S::Pill("Tab", row, "", S::kCard, S::kInk);
  S::At(button, {40.0f + position * (kTabWidth + kTabGap), 12.0f}, {kTabWidth, 86.0f});
  auto* tab = button->gameObject()->AddComponent<TabElement>();
  engine::Image* highlight = S::Card("Highlight", &button->transform(), S::kAccent);
  // The highlight covers the button, so it must let touches through to it.
  highlight->raycastTarget = false;
  tab->highlight = highlight->gameObject();
  tab->tabNameTxt = TextFromData::Mark(S::Label("Label", &button->transform(), "", 28.0f, S::kInk));
  tab->tabNameTxt->fontStyle = engine::FontStyle::Bold;
  button->onClick.AddListener([tab] { tab->TabChange(); });
  // Starts off; TabElement::SetState turns it on for the chosen tab.
  highlight->gameObject()->SetActive(false);
  return tab;
}

}  // namespace

void SonglistLayout::Build() {
  engine::GameObject* canvas = UIFactory::CreateCanvas("Songlist");
  canvas->AddComponent<SonglistScreen>();
  UIFactory::CreateImage("Background", &canvas->transform(), S::kPaper)->raycastTarget = false;

  engine::RectTransform* lists = UIFactory::CreateRect("Lists", canvas);
  engine::RectTransform* row = UIFactory::CreateRect("Tabs", canvas);
  // The row hangs 180 units below the top edge, 10 more than the height of the top bar.
  row->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, -kTabRowTop}, {1080.0f, kTabRowHeight});
  auto* tabs = row->gameObject()->AddComponent<TabController>();
  tabs->scrollParent = &lists->transform();
  canvas->AddComponent<FitPosRect>();  // carries the scroll offset from tab to tab
  auto* follow = canvas->AddComponent<TabsFollowTopBar>();
  follow->tabs = row;
  follow->lists = lists;
  follow->tabsRestY = -kTabRowTop;
  // A full slide takes the row from -180 to -180 + 180 = 0.
  follow->endAnchorY = kTabRowTop;  // the row takes the top edge the bar leaves

  engine::Button* fresh = LocalizedText::Attach(
      S::Pill("NewSongs", &row->transform(), "New songs", S::kGold, S::kInk, 40.0f), "140");
  S::At(fresh, {800.0f, 12.0f}, {250.0f, 86.0f});
  auto* notPlayed = fresh->gameObject()->AddComponent<NotPlayedSongButton>();
  fresh->onClick.AddListener([notPlayed] { notPlayed->OpenNotPlayedSonglist(); });
  // The counter lives in the function object and grows with each call, so tabs are placed from
  // left to right in the order they are created.
  tabs->tabTemplate = [count = 0](engine::Transform* parent) mutable { return BuildTab(parent, count++); };
  // Lists start 180 + 110 = 290 units from the top, right under the tab row, and end above the
  // bottom bar.
  tabs->listTemplate = [](engine::Transform* parent) {
    return SongListTemplate::Build(parent, kTabRowTop + kTabRowHeight, MenuLayout::kBottomHeight);
  };
  tabs->homeTemplate = [](engine::Transform* parent) -> SonglistScrollView* {
    return SongListTemplate::BuildHome(parent, kTabRowTop + kTabRowHeight, MenuLayout::kBottomHeight);
  };
}

}  // namespace game
