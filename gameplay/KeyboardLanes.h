#pragma once
// Plays the four lanes from the keyboard through the same path a finger takes. A lane key presses
// its lane's centre at the height of the current tile (inside the part of it that is on screen, as
// close to the music line as that allows), or on the music line when there is no current tile. So the
// right key taps the current tile or its row partner, and the key of an empty lane is a background
// tap at that height: a wrong-lane miss, as a finger there would be. The keys are the settings-store
// text "KEYBOARD_LANES", one character per lane ("dfjk" unless set).
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class GamePlayCtrl;

class KeyboardLanes : public engine::Component {
 public:
  static constexpr const char* KEYBOARD_LANES = "KEYBOARD_LANES";
  static constexpr const char* kDefaultKeys = "dfjk";

  GamePlayCtrl* gamePlayCtrl = nullptr;

  // The screen point a press of that lane's key touches, or none before the playfield is aligned.
  std::optional<engine::Vector2> TouchPoint(int lane) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
