#pragma once
// The search bar over the discover topics: every change of the field's text searches again and
// shows the result in the search panel (which opens over the topics); focusing the field searches
// its current text; the close button hides the panel and clears the field.
#include <string>

#include "platform/core/Component.h"
#include "screens/discover/DiscoverSearch.h"

namespace game {

class InputSearchSelector;
class SearchManager;

class SearchTopBar : public engine::Component {
 public:
  SearchManager* mySearchPanel = nullptr;
  InputSearchSelector* inputSearchSelector = nullptr;

  void Search(const std::string& text);
  // Bound to the search panel's close button.
  void OnHideSearch();

  void Start() override;

 private:
  DiscoverSearch search_;
};

}  // namespace game
