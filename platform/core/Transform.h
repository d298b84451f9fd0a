#pragma once
// Position, rotation about the view axis, and scale of a GameObject, relative to its parent.
// World values are computed through the parent chain on demand; trees in this game are shallow.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }

  // Local values, relative to the parent.
  Vector3 localPosition;
  Vector3 localScale = Vector3::One();
  float localRotation = 0.0f;  // degrees, counter-clockwise about the view axis

  // World values.
  Vector3 position() const;
  void SetPosition(Vector3 world);
  Vector3 lossyScale() const;
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Hierarchy. Reparenting moves ownership of the GameObject; with worldPositionStays the world
  // position, rotation and scale are kept, otherwise the local ones are.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* Find(std::string_view path) const;  // "A/B/C" below this transform, or null
  bool IsChildOf(const Transform* ancestor) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;  // in sibling order; owned through GameObject
};

}  // namespace engine
