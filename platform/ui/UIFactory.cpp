/*
 * Builds common UI objects in code: each helper creates a game object, adds its components in
 * order and returns the one callers go on to configure. Images and texts start from CreateRect,
 * and a button is an image with a Button on the same object.
 */
#include "platform/ui/UIFactory.h"

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

GameObject* UIFactory::CreateCanvas(const std::string& name, int sortingOrder, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return go;
}

RectTransform* UIFactory::CreateRect(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  // The rectangle is stretched here, so callers that want another placement change it afterwards.
  rt->Stretch();
  return rt;
}

RectTransform* UIFactory::CreateRect(const std::string& name, GameObject* parent) {
  // A null parent is passed on as a null transform instead of being dereferenced.
  return CreateRect(name, parent ? &parent->transform() : nullptr);
}

engine::Image* UIFactory::CreateImage(const std::string& name, Transform* parent, Color color,
                                      std::shared_ptr<Sprite> sprite) {
  RectTransform* rt = CreateRect(name, parent);
  auto* image = rt->gameObject()->AddComponent<engine::Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  return image;
}

engine::Image* UIFactory::CreateImage(const std::string& name, Transform* parent, const std::string& picture,
                                      Color color) {
  // An empty picture name loads nothing and leaves the sprite null.
  return CreateImage(name, parent, color,
                     picture.empty() ? nullptr : Sprite::FromResource(picture, {100.0f, 100.0f}));
}

engine::Text* UIFactory::CreateText(const std::string& name, Transform* parent, const std::string& text,
                                    float fontSize, Color color, TextAnchor alignment) {
  // The rectangle has to be there before the Text: Text::OnEnable looks for it and lists the
  // object as a world label if it finds none.
  RectTransform* rt = CreateRect(name, parent);
  auto* t = rt->gameObject()->AddComponent<engine::Text>();
  t->SetText(text);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  return t;
}

engine::Button* UIFactory::CreateButton(const std::string& name, Transform* parent, const std::string& label,
                                        const std::string& picture, Color color, Color labelColor,
                                        float fontSize) {
  engine::Image* image = CreateImage(name, parent, picture, color);
  auto* button = image->gameObject()->AddComponent<engine::Button>();
  // An empty label creates no child at all, which suits a button that shows just a picture.
  if (!label.empty()) CreateText("Label", &image->transform(), label, fontSize, labelColor);
  return button;
}

}  // namespace engine
