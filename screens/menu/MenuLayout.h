#pragma once
// The menu layer's template: the top bar (level, diamonds, free revives, challenge and settings)
// that slides away while a list scrolls fast, and the bottom tab bar. Buttons are named for
// scripted clicks: "Menu/Bottom/Songlist", ".../Instruments", "Menu/Top/Settings".
namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class MenuLayout {
 public:
  static constexpr float kTopHeight = 170.0f;
  static constexpr float kBottomHeight = 180.0f;

  static engine::GameObject* Build();
};

}  // namespace game
