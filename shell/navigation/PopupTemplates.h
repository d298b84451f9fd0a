#pragma once
// The popup templates of the resources folder: C++ layout functions registered under their
// resource path ("Popups/Confirm"). Loading a template builds one copy of it under a parent,
// laid out as its function lays it out.
#include <functional>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PopupTemplates {
 public:
  // Builds the popup's root object (carrying a Controller) under `parent` and returns it.
  using Builder = std::function<engine::GameObject*(engine::Transform* parent)>;

  static void Register(std::string path, Builder builder);
  // The template at that path, or null when there is none.
  static const Builder* Find(const std::string& path);
  static void Clear();
};

}  // namespace game
