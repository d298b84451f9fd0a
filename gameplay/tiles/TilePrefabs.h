#pragma once
// The tile templates a theme is made of, built in code: a body sprite with its touch box, plus the
// kind's parts (a long tile's bar, guide line, marker and bonus text). Each built tile keeps a
// `prefab` that builds another like it, which is how the pool copies templates.
#include "platform/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

class TileBonus;
class TileLong;
class TileShort;
class TileStart;
class TileWrong;

struct TileLook {
  engine::Color body = engine::Color::FromRgb(0x14161C);
  engine::Color icon = engine::Color::FromRgb(0x2C3140);
  engine::Color fill = engine::Color::FromRgb(0x3FA7FF);
  engine::Color tail = engine::Color::FromRgb(0x8FD0FF);
  engine::Color start = engine::Color::FromRgb(0x1FC8C8);
  engine::Color wrong = engine::Color::FromRgb(0xE83A3A);
  engine::Color bonus = engine::Color::FromRgb(0x52E5FF);
  int sortingOrder = 10;  // tiles draw in front of the theme's backgrounds
};

class TilePrefabs {
 public:
  static constexpr float kBonusSize = 1.6f;  // world units: a diamond keeps its own size

  static TileShort* Short(engine::Transform* parent, const TileLook& look);
  static TileLong* Long(engine::Transform* parent, const TileLook& look);
  static TileStart* Start(engine::Transform* parent, const TileLook& look);
  static TileWrong* Wrong(engine::Transform* parent, const TileLook& look);
  static TileBonus* Bonus(engine::Transform* parent, const TileLook& look);
};

}  // namespace game
