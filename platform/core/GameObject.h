#pragma once
// A named node of a scene: an active flag, a Transform, components and children.
// GameObjects are created into the active scene (or under a parent) and owned by it; Destroy is
// deferred to the end of the frame, so objects stay valid while the frame that destroyed them runs.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  // Creates a GameObject in the active scene, or under `parent` when given.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // Destroys the object, its components and children at the end of this frame.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Destroys at once; only for tests and teardown.
  static void DestroyImmediate(GameObject* object);
  // Finds a root object of the active or the persistent scene by path "Root/Child".
  static GameObject* Find(std::string_view path);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const;
  // "Root/Child/Grandchild" from the scene root.
  std::string Path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive children are searched only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject()->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* go = this; go;
         go = go->transform_.parent() ? go->transform_.parent()->gameObject() : nullptr)
      if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Sends OnApplicationPause to every component below this object.
  void BroadcastApplicationPause(bool paused);

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class Component;
  explicit GameObject(std::string name);

  void Attach(std::unique_ptr<Component> component);
  // Brings every component below this object in line with its active state.
  void RefreshActiveState();
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void MarkDestroyed();
  void RunDestroyCallbacks();
  void RemoveDestroyedComponents();

  std::string name_;
  Transform transform_{this};
  bool activeSelf_ = true;
  bool destroyed_ = false;
  Scene* scene_ = nullptr;  // for root objects; children ask their root
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> ownedChildren_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

// Shows or hides an object a component refers to, if it is still there (a layout may leave a part out).
inline void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace engine
