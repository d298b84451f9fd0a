#pragma once
// A song list as the screens lay it out: a masked scroll area whose recycling list shows song cells
// (SonglistScrollView as its data source), built inactive so that its location can be set first;
// the "For you" list is the same area with the home list's cells.
namespace engine {
class Transform;
}  // namespace engine

namespace game {

class HomeScrollView;
class SonglistScrollView;

class SongListTemplate {
 public:
  // Fills the parent inset by `top` and `bottom` canvas units.
  static SonglistScrollView* Build(engine::Transform* parent, float top, float bottom);
  static HomeScrollView* BuildHome(engine::Transform* parent, float top, float bottom);
};

}  // namespace game
