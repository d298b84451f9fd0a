/*
 * Computes world values by walking up the parent chain at each call, with nothing cached, so a
 * change to a parent shows at once in its descendants. Points go through scale, then rotation,
 * then translation at each level, and the inverse undoes these in the opposite order. The
 * hierarchy is held twice: children_ gives the sibling order, while the parent GameObject's
 * ownedChildren_ or a scene's root list owns the objects. SetParent has to keep both in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {

// Turns x and y counter-clockwise and leaves z alone: (1, 0) by 90 degrees gives (0, 1). Zero
// degrees skips the trigonometry and returns the input exactly.
Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * mathf::kPi / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

// With scale 2, rotation 90 and position (5, 0, 0), the local point (1, 0, 0) becomes (2, 0, 0),
// then (0, 2, 0), then (5, 2, 0), which the parent then maps further.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = Rotate(Vector3::Scale(local, localScale), localRotation) + localPosition;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// The parents' transforms are undone first, from the root down. With the values of the example
// above, (5, 2, 0) becomes (0, 2, 0), then (2, 0, 0), then (1, 0, 0). An axis with scale 0 cannot
// be undone and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition, -localRotation);
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(p.x, localScale.x), safeDiv(p.y, localScale.y), safeDiv(p.z, localScale.z)};
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// A product per axis along the chain that leaves rotation out of account, so it is exact only
// where no rotated child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale) : localScale;
}

float Transform::rotation() const {
  return parent_ ? parent_->rotation() + localRotation : localRotation;
}

// Angles are not wrapped: a world angle of 10 under a parent at 350 stores -340.
void Transform::SetRotation(float worldDegrees) {
  localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // Moving under itself or a descendant would close a loop in the parent chain, and every walk up
  // it would never end. An unchanged parent returns early too, so the sibling order stays.
  if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
  // Read before the links change, since all three depend on the old parent chain.
  const Vector3 worldPos = position();
  const Vector3 worldScale = lossyScale();
  const float worldRot = rotation();

  // Take ownership out of the old place.
  std::unique_ptr<GameObject> owned;
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    auto& list = parent_->gameObject()->ownedChildren_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == gameObject_; });
    // The pointer is moved out before its slot is erased; erasing a slot that still owned the
    // object would destroy it along with this transform.
    owned = std::move(*it);
    list.erase(it);
  } else {
    owned = gameObject_->scene_->ReleaseRoot(gameObject_);
  }

  Scene* scene = gameObject_->scene();
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    newParent->gameObject()->ownedChildren_.push_back(std::move(owned));
    // Only roots belong to a scene directly, so a child's own scene pointer is cleared.
    gameObject_->scene_ = nullptr;
  } else {
    (scene ? *scene : SceneManager::ActiveScene()).AdoptRoot(std::move(owned));
  }

  // Needs parent_ to be the new parent already, as the setters convert world values through it.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5; a parent axis of 0
    // gives 0.
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::One();
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                  safeDiv(worldScale.z, parentScale.z)};
  }
  gameObject_->RefreshActiveState();
}

// "A/B/C" splits into "A" and "B/C", and the rest is looked up below each child named "A" in turn,
// so a dead end under one child moves on to the next of the same name. A trailing slash has no
// effect.
Transform* Transform::Find(std::string_view path) const {
  std::string_view head = path.substr(0, path.find('/'));
  std::string_view rest = head.size() < path.size() ? path.substr(head.size() + 1) : std::string_view{};
  for (Transform* child : children_) {
    if (child->gameObject_->name() != head || child->gameObject_->destroyed()) continue;
    if (rest.empty()) return child;
    if (Transform* found = child->Find(rest)) return found;
  }
  return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that
// when it refuses loops.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    // Roots have no children_ list to be found in, so their place comes from the scene's root
    // list, or is 0 when they are not in one.
    auto roots = gameObject_->scene_ ? gameObject_->scene_->RootObjects() : std::vector<GameObject*>{};
    auto it = std::find(roots.begin(), roots.end(), gameObject_);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;  // root order is creation order
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal, so the largest index means last: among 3 siblings 2 remain, and 3,
  // as SetAsLastSibling passes it, becomes 2.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace engine
