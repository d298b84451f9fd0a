/*
 * Builds the shared widgets on top of UIFactory. Card and Pill take their shape from Rounded, Pill
 * writes its caption through Label, and At, CentreAt and CoverWindow place a widget that must
 * already have a RectTransform.
 */
#include "shell/look/MenuStyle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace game {

using engine::UIFactory;

std::shared_ptr<engine::Sprite> MenuStyle::Rounded() {
  auto s = engine::Sprite::FromResource("Art/UI/rounded", {120.0f, 120.0f});
  // Of the 120 units, 40 on each side are fixed corner, which leaves a 40-unit middle to stretch.
  s->border = {40.0f, 40.0f, 40.0f, 40.0f};
  return s;
}

std::shared_ptr<engine::Sprite> MenuStyle::Picture(const std::string& resource) {
  return engine::Sprite::FromResource(resource, {100.0f, 100.0f});
}

engine::RectTransform* MenuStyle::At(engine::Component* widget, engine::Vector2 topLeft,
                                     engine::Vector2 size) {
  auto* rect = widget->gameObject()->GetComponent<engine::RectTransform>();
  // Callers give y downwards but the canvas counts it upwards, so it is negated: a topLeft of {40,
  // 200} is placed at {40, -200}.
  rect->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {topLeft.x, -topLeft.y}, size);
  return rect;
}

engine::RectTransform* MenuStyle::CentreAt(engine::Component* widget, float top, engine::Vector2 size) {
  auto* rect = widget->gameObject()->GetComponent<engine::RectTransform>();
  rect->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, size);
  return rect;
}

void MenuStyle::CoverWindow(engine::Component* widget) {
  // Negative insets push the sides outwards: a 1080-unit parent gives a width of 1080 + 2 * 4000 =
  // 9080.
  widget->gameObject()->GetComponent<engine::RectTransform>()->Stretch(-kBeyondColumn, 0.0f, -kBeyondColumn,
                                                                       0.0f);
}

engine::Image* MenuStyle::Card(const std::string& name, engine::Transform* parent, engine::Color color) {
  engine::Image* card = UIFactory::CreateImage(name, parent, color, Rounded());
  // Without slicing, the rounded corners would stretch with the card's size.
  card->type = engine::Image::Type::Sliced;
  return card;
}

engine::Text* MenuStyle::Label(const std::string& name, engine::Transform* parent, const std::string& text,
                               float fontSize, engine::Color color) {
  engine::Text* label = UIFactory::CreateText(name, parent, text, fontSize, color);
  label->wrap = false;
  return label;
}

engine::Button* MenuStyle::Pill(const std::string& name, engine::Transform* parent, const std::string& label,
                                engine::Color color, engine::Color labelColor, float fontSize) {
  engine::Button* button = UIFactory::CreateButton(name, parent, "", {}, color);
  auto* image = button->GetComponent<engine::Image>();
  image->sprite = Rounded();
  image->type = engine::Image::Type::Sliced;
  engine::Text* text = Label("Label", &button->transform(), "<b>" + label + "</b>", fontSize, labelColor);
  // Lets a tap on the caption reach the button's image beneath it.
  text->raycastTarget = false;
  return button;
}

}  // namespace game
