#pragma once
// The home screen's template: the paper background, the tab row under the menu's top bar (with the
// "New songs" shortcut) and one song list per tab between it and the bottom bar. Tabs are named
// after their locations ("Songlist/Tabs/hot"); a list's cells are below "Songlist/Lists/<location>/Content".
namespace game {

class SonglistLayout {
 public:
  static constexpr float kTabRowTop = 180.0f;
  static constexpr float kTabRowHeight = 110.0f;

  // Builds the screen into the active scene.
  static void Build();
};

}  // namespace game
