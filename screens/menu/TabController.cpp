#include "screens/menu/TabController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "screens/menu/TabElement.h"
#include "screens/songlist/SonglistScrollView.h"
#include "session/l10n/Localization.h"
#include "session/services/GameServices.h"

namespace game {
namespace {

// The tabs are named after song locations; the ones the configuration ships are translated.
std::string TabName(const std::string& location) {
  static const std::pair<const char*, const char*> kKeys[] = {{"hot", "147"}, {"piano", "148"}};
  for (const auto& [name, key] : kKeys)
    if (location == name) return std::string(Localization::Get(key, location));
  return location;
}

}  // namespace

void TabController::Start() {
  InitTabSong();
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
  if (!services || !tabTemplate || !listTemplate) return;
  const std::vector<std::string> locations = services->catalogue.GetAllLocationSong();
  if (!locations.empty()) firstTab = locations.front();
  for (const std::string& location : locations) {
    engine::Log::Debug("TAB : " + location);
    const auto* songs = services->catalogue.GetSongDataWithLocation(location);
    if (!songs || songs->empty()) continue;
    TabElement* tab = tabTemplate(tabParent ? tabParent : &transform());
    SonglistScrollView* list = listTemplate(scrollParent ? scrollParent : &transform());
    tab->tab_name = location;
    tab->gameObject()->SetName(location);
    if (tab->tabNameTxt) tab->tabNameTxt->SetText(TabName(location));
    list->location = location;
    list->gameObject()->SetName(location);
    tab->panelTab = list;
    list->gameObject()->SetActive(true);
    tabElement.push_back(tab);
    OnContentCreated.Invoke(location, list);
  }
}

void TabController::ChangeElement(const std::string& tab_name) {
  if (tab_name == currTab) return;
  for (TabElement* tab : tabElement) {
    const bool active = tab->tab_name == tab_name;
    tab->SetState(active);
    if (active) OnChangeElement.Invoke(currTab, tab->panelTab);
  }
  currTab = tab_name;
}

}  // namespace game
