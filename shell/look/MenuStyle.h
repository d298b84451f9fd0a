#pragma once
// The look shared by the menus, song lists, result and continue screens: the play scene's palette
// (warm paper, ink, sky-blue accent, gold stars) and the few widgets they are all built from.
// Labels on the bright fills (accent, gold, green, pink) are ink: white on them reads at 1.6 to
// 3.2 : 1, ink at 4.9 to 10 : 1.
// Layouts place widgets by their top-left corner inside the parent, in canvas units (1080 wide).
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine {
class Button;
class Component;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

struct MenuStyle {
  static constexpr engine::Color kPaper = engine::Color::FromRgb(0xF4F1EA);
  static constexpr engine::Color kCard = engine::Color::FromRgb(0xFFFFFF);
  static constexpr engine::Color kInk = engine::Color::FromRgb(0x20232B);
  static constexpr engine::Color kMuted = engine::Color::FromRgb(0x5F6675);  // 5.8 : 1 on white
  static constexpr engine::Color kLine = engine::Color::FromRgb(0xD8DCE4);
  static constexpr engine::Color kAccent = engine::Color::FromRgb(0x3FA7FF);
  // The accent as text on paper or white (4.5 : 1 and 5.1 : 1); kAccent itself is a fill under ink.
  static constexpr engine::Color kAccentInk = engine::Color::FromRgb(0x1A6FC4);
  static constexpr engine::Color kGold = engine::Color::FromRgb(0xFFC53D);
  static constexpr engine::Color kNight = engine::Color::FromRgb(0x1E2A3A);
  static constexpr engine::Color kPink = engine::Color::FromRgb(0xFF4D6D);
  static constexpr engine::Color kGreen = engine::Color::FromRgb(0x2FBF71);

  // A white rounded rectangle, nine-sliced (40-unit corners), tinted by the image's colour.
  static std::shared_ptr<engine::Sprite> Rounded();
  // A picture of the resources folder ("Art/UI/star").
  static std::shared_ptr<engine::Sprite> Picture(const std::string& resource);

  // Anchors the widget's rectangle to the parent's top-left and puts its top-left corner there.
  static engine::RectTransform* At(engine::Component* widget, engine::Vector2 topLeft, engine::Vector2 size);
  // Centred horizontally, its top `top` units below the parent's top.
  static engine::RectTransform* CentreAt(engine::Component* widget, float top, engine::Vector2 size);
  // Stretches a shade or backdrop over the whole window, beyond the UI column's sides (a wide window's
  // bands): kBeyondColumn units each way cover a 32:9 screen.
  static constexpr float kBeyondColumn = 4000.0f;
  static void CoverWindow(engine::Component* widget);

  static engine::Image* Card(const std::string& name, engine::Transform* parent, engine::Color color);
  static engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text,
                             float fontSize, engine::Color color);
  // A rounded button with a bold centred label.
  static engine::Button* Pill(const std::string& name, engine::Transform* parent, const std::string& label,
                              engine::Color color, engine::Color labelColor, float fontSize = 52.0f);
};

}  // namespace game
