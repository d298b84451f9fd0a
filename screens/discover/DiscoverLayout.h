#pragma once
// The discover screen's template. Under the menu's top bar: the search bar, and below it the topics
// panel (strips of song, artist and genre cards, each with "See all"), which the search results
// panel replaces while a search is open. Three full-list panels slide in over both from the right.
// Objects are named for scripted clicks: "Discover/SearchBar/Field", "Discover/SearchBar/Close",
// "Discover/Topics/View/Content/Popular/SeeAll", ".../Popular/Cards/Song49",
// ".../Artists/Cards/Artist Beethoven", ".../Genres/Cards/Genre folk", "Discover/Full1/Back".
namespace game {

class DiscoverLayout {
 public:
  static constexpr float kSearchBarHeight = 140.0f;
  // Panel priorities: the topics, the search results above them, the full lists above both.
  static constexpr int kTopicsPriority = 0;
  static constexpr int kSearchPriority = 1;
  static constexpr int kFullListPriorities[] = {10, 20, 30};

  static void Build();
};

}  // namespace game
