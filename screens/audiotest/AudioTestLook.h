#pragma once
// What the two audio test scenes are built from: a paper backdrop with a back button and a title,
// labelled pill buttons, and a slider row (a "-" button, the slider, a "+" button).
#include <string>

#include "platform/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ValueSlider;

struct AudioTestFrame {
  engine::GameObject* canvas = nullptr;
  engine::Button* back = nullptr;
};

struct AudioTestLook {
  static constexpr float kMargin = 50.0f;
  static constexpr float kWidth = 1080.0f - 2 * kMargin;

  // The scene's canvas with its backdrop, its "Back" button and title.
  static AudioTestFrame Frame(const std::string& sceneName, const std::string& title, const char* titleKey);
  // A left-aligned label; `key` (may be null) translates it.
  static engine::Text* Caption(engine::Transform* parent, const std::string& name, const std::string& text,
                               const char* key, engine::Vector2 topLeft, float fontSize = 44.0f);
  static engine::Button* Pill(engine::Transform* parent, const std::string& name, const std::string& label,
                              const char* key, engine::Vector2 topLeft, engine::Vector2 size);
  // A named row: "Down" (-step), "Slider", "Up" (+step), `top` units below the parent's top.
  static ValueSlider* SliderRow(engine::Transform* parent, const std::string& name, float top, float minValue,
                                float maxValue, float step, float buttonStep);
  // Marks a pill chosen or not.
  static void ShowChosen(engine::Button* pill, bool chosen);
};

}  // namespace game
