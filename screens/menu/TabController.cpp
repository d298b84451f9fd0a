/*
 * Builds the home tabs from the catalogue and switches between their lists. Start creates all tabs
 * and then selects the first one. Later switches arrive through the static TabElement::OnTabChange
 * event, heard only while this component is enabled. Both ways end in ChangeElement, which
 * compares names, so a tab's name must match its location.
 */
#include "screens/menu/TabController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "screens/menu/TabElement.h"
#include "screens/songlist/MySongsList.h"
#include "screens/songlist/SonglistScrollView.h"
#include "session/l10n/Localization.h"
#include "session/services/GameServices.h"
#include "songs/mysongs/MySongImport.h"

namespace game {
namespace {

// The tabs are named after song locations; the ones the shipped configuration names are shown by
// their translated names, any other by the location as it is.
std::string TabName(const std::string& location) {
  struct Named {
    const char* location;
    const char* key;
    const char* english;
  };
  static const Named kNames[] = {
      {"hot", "147", "Hot"}, {"piano", "148", "Piano"}, {"mp3", "149", "Play along"}};
  for (const Named& named : kNames)
    if (location == named.location) return std::string(Localization::Get(named.key, named.english));
  // A location outside the table, such as "rock", is shown as "rock".
  return location;
}

}  // namespace

void TabController::Start() {
  InitTabSong();
  // Runs after the tabs exist, because ChangeElement only walks tabs already in tabElement.
  ChangeElement(firstTab);
}

void TabController::OnEnable() {
  tabChange_ =
      TabElement::OnTabChange.Subscribe(this, [this](const std::string& name) { ChangeElement(name); });
}

void TabController::OnDisable() {
  tabChange_.Reset();
}

void TabController::InitTabSong() {
  const GameServices* services = GameServices::instance;
  // Without the services or either of these two templates no tab is built at all.
  if (!services || !tabTemplate || !listTemplate) return;
  if (homeTemplate)
    AddTab(kForYouTab, std::string(Localization::Get("307", "For you")),
           homeTemplate(scrollParent ? scrollParent : &transform()));
  const std::vector<std::string> locations = services->catalogue.GetAllLocationSong();
  // If hot, piano and mp3 all have songs, there are five tabs, and hot opens first although it
  // stands second.
  if (!locations.empty()) firstTab = locations.front();
  for (const std::string& location : locations) {
    engine::Log::Debug("TAB : " + location);
    const auto* songs = services->catalogue.GetSongDataWithLocation(location);
    // A location without songs gets neither a tab nor a list.
    if (!songs || songs->empty()) continue;
    SonglistScrollView* list = listTemplate(scrollParent ? scrollParent : &transform());
    list->location = location;
    AddTab(location, TabName(location), list);
  }
  // The player's own songs: always a tab, so there is a place to see what a drop imports.
  SonglistScrollView* mine = listTemplate(scrollParent ? scrollParent : &transform());
  mine->location = MySongImport::kLocation;
  MySongsList::Attach(mine);
  AddTab(MySongImport::kLocation, std::string(Localization::Get("700", "My songs")), mine);
}

void TabController::AddTab(const std::string& name, const std::string& label, SonglistScrollView* list) {
  TabElement* tab = tabTemplate(tabParent ? tabParent : &transform());
  tab->tab_name = name;
  tab->gameObject()->SetName(name);
  if (tab->tabNameTxt) tab->tabNameTxt->SetText(label);
  list->gameObject()->SetName(name);
  tab->panelTab = list;
  // Comes after the name and location are set, since activating the list may make it load.
  list->gameObject()->SetActive(true);
  tabElement.push_back(tab);
  OnContentCreated.Invoke(name, list);
}

void TabController::ChangeElement(const std::string& tab_name) {
  // A tap on the tab already shown changes nothing and raises no event.
  if (tab_name == currTab) return;
  for (TabElement* tab : tabElement) {
    const bool active = tab->tab_name == tab_name;
    tab->SetState(active);
    // currTab still names the tab being left, so listeners get the old name with the new list; on
    // the first call it is empty.
    if (active) OnChangeElement.Invoke(currTab, tab->panelTab);
  }
  currTab = tab_name;
}

}  // namespace game
