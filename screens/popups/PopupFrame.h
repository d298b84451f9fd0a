#pragma once
// The frame the zooming popups are built in: a shade over the whole window that takes the touches
// beside the panel (so nothing under the popup reacts), a card centred in the column, and the zoom
// entry and exit. The popup also goes on top of every popup open before it.
#include <string>

#include "platform/core/Math.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class Controller;

struct PopupFrame {
  // The sibling index is clamped to the last place, so a popup with this order is drawn above
  // every popup already open, whichever opened it (a notice over the settings, the spinner over
  // the delete question).
  static constexpr int kOnTop = 1000;

  // The popup's root, named `name`, built inactive: its parts wake and enable when the popup first
  // opens, with every field the layout gives them already set.
  static engine::RectTransform* Root(const std::string& name, engine::Transform* parent);
  // Frames `popup` on `root`: adds the shade and the card (returned) and the zoom animation.
  static engine::Image* Frame(engine::RectTransform* root, Controller* popup, engine::Vector2 panelSize);
};

}  // namespace game
