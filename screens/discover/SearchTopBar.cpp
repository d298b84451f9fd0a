/*
 * Connects the search field to the results panel. Typing and focusing both end in Search, which
 * looks the text up through search_ and passes the rows to the panel. OnHideSearch hides the
 * panel, plays the closing animation and empties the field.
 */
#include "screens/discover/SearchTopBar.h"

#include "platform/core/Log.h"
#include "platform/ui/InputField.h"
#include "screens/discover/InputSearchSelector.h"
#include "screens/discover/SearchManager.h"
#include "session/services/GameServices.h"

namespace game {

void SearchTopBar::Start() {
  if (!inputSearchSelector) return;
  engine::InputField* field = inputSearchSelector->inputFieldSearch;
  if (field) field->onValueChanged.AddListener([this](const std::string& text) { Search(text); });
  inputSearchSelector->OnSelected = [this, field] {
    // Must come before the Search on the next line, which looks up through the same search_.
    if (GameServices* services = GameServices::instance) search_.IndexIfChanged(services->catalogue);
    if (field) Search(field->text());
  };
}

void SearchTopBar::Search(const std::string& text) {
  if (!mySearchPanel) return;
  if (text.empty()) {
    engine::Log::Info("Search Show EMPTY");
    mySearchPanel->ShowEmpty();
    return;
  }
  GameServices* services = GameServices::instance;
  mySearchPanel->ShowData(services ? search_.Find(services->catalogue, text) : std::vector<IDataDiscover>{});
}

void SearchTopBar::OnHideSearch() {
  engine::Log::Info("Hide Search");
  // Only a shown panel hides: hiding a hidden one would bring back one more panel from below.
  if (mySearchPanel && mySearchPanel->currentStageShow) mySearchPanel->DoShow(false);
  if (!inputSearchSelector) return;
  inputSearchSelector->PlayClose();
  if (engine::InputField* field = inputSearchSelector->inputFieldSearch) {
    // Cleared without notifying, because the onValueChanged listener would call Search with no
    // text, and ShowEmpty would open the panel that was just hidden.
    field->SetTextWithoutNotify("");
    field->DeactivateInputField();
  }
}

}  // namespace game
