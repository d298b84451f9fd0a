#pragma once
// Short-hands for layout code: each creates a named object with a RectTransform (and its widget)
// under `parent`. The new rectangle fills the parent until placed.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
struct Sprite;

class UIFactory {
 public:
  // A root canvas (in the active scene, or under parent).
  static GameObject* CreateCanvas(const std::string& name, int sortingOrder = 0, Transform* parent = nullptr);
  static RectTransform* CreateRect(const std::string& name, Transform* parent);
  static RectTransform* CreateRect(const std::string& name, GameObject* parent);
  static engine::Image* CreateImage(const std::string& name, Transform* parent, Color color = Color::White(),
                                    std::shared_ptr<Sprite> sprite = nullptr);
  static engine::Image* CreateImage(const std::string& name, Transform* parent, const std::string& picture,
                                    Color color = Color::White());
  static engine::Text* CreateText(const std::string& name, Transform* parent, const std::string& text,
                                  float fontSize = 48.0f, Color color = Color::White(),
                                  TextAnchor alignment = TextAnchor::MiddleCenter);
  // An image with a Button and a centred label (none when label is empty).
  static engine::Button* CreateButton(const std::string& name, Transform* parent, const std::string& label,
                                      const std::string& picture = {}, Color color = Color::White(),
                                      Color labelColor = Color::Black(), float fontSize = 44.0f);
};

}  // namespace engine
