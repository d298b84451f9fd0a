#pragma once
// The built-in themes, made in code: backgrounds that fill the view, the star and crown looks, and
// the tile templates, drawn as plain coloured shapes.
namespace engine {
class Transform;
}

namespace game {

class GamePlayThemes;

class ThemePrefabs {
 public:
  static GamePlayThemes* Normal(engine::Transform* parent);
  static GamePlayThemes* Rain(engine::Transform* parent);
};

}  // namespace game
