/*
 * Builds the object tree and drives component lifecycles through it. A parent owns its children
 * through ownedChildren_, a scene owns the roots, and the transforms hold plain pointers that must
 * be kept in step with that ownership. Changes of active state flow down through
 * RefreshActiveState to ActivateComponent and DeactivateComponent, whose flags pair OnEnable with
 * OnDisable. Destroying an object only queues it; when Engine works through the queue,
 * DestroyImmediate marks the subtree, runs the callbacks and then frees it.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  Kill();
  // Children first, while their parent still exists for their destructors.
  ownedChildren_.clear();
  for (auto& c : components_) RoutineScheduler::StopAll(c.get());
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent) {
    // A child is linked three ways: its parent pointer, the parent's children_ and the owning
    // list. DestroyImmediate has to undo both list entries.
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    parent->gameObject()->ownedChildren_.push_back(std::move(object));
  } else {
    SceneManager::ActiveScene().AdoptRoot(std::move(object));
  }
  return raw;
}

void GameObject::Destroy(GameObject* object) {
  if (object && !object->destroyed_) Engine::EnqueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (component && !component->destroyed_) Engine::EnqueueDestroy(component);
}

void GameObject::DestroyImmediate(GameObject* object) {
  if (!object) return;
  // The whole subtree is marked before the first callback, because ActivateComponent refuses
  // marked objects and so no callback can enable a part of it again.
  object->MarkDestroyed();
  object->RunDestroyCallbacks();
  if (Transform* parent = object->transform_.parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->transform_), siblings.end());
    auto& owned = parent->gameObject()->ownedChildren_;
    auto it = std::find_if(owned.begin(), owned.end(), [&](auto& p) { return p.get() == object; });
    if (it != owned.end()) owned.erase(it);  // deletes the object
  } else if (Scene* scene = object->scene_) {
    scene->ReleaseRoot(object);  // deleted when the returned pointer goes
  }
}

GameObject* GameObject::Find(std::string_view path) {
  // "HUD/Panel/Button" splits into root "HUD" and rest "Panel/Button". Without a slash, find gives
  // npos, the root name is the whole path and rest stays empty.
  std::string_view rootName = path.substr(0, path.find('/'));
  std::string_view rest =
      rootName.size() < path.size() ? path.substr(rootName.size() + 1) : std::string_view{};
  for (Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()}) {
    for (GameObject* root : scene->RootObjects()) {
      // Root names may repeat: when the rest of the path is not found under one root, the search
      // goes on to the next.
      if (root->name() != rootName || root->destroyed()) continue;
      if (rest.empty()) return root;
      if (Transform* t = root->transform().Find(rest)) return t->gameObject();
    }
  }
  return nullptr;
}

Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->transform_.parent_) root = root->transform_.parent_->gameObject();
  return root->scene_;
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (Transform* p = transform_.parent_; p; p = p->parent_)
    path.insert(0, "/").insert(0, p->gameObject()->name_);
  return path;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* go = this; go;
       go = go->transform_.parent_ ? go->transform_.parent_->gameObject() : nullptr)
    if (!go->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Set before the refresh, which reads the flag through activeInHierarchy.
  activeSelf_ = active;
  RefreshActiveState();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner and the list entry must be in place before activation, so that Awake can already
  // reach its object and sibling components.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy()) ActivateComponent(raw);
}

void GameObject::ActivateComponent(Component* c) {
  if (c->destroyed_ || destroyed_) return;
  if (!c->awoken_) {
    // Set before the call, so an Awake that triggers another activation does not run twice.
    c->awoken_ = true;
    c->Awake();
  }
  // Awake may have disabled the component or switched off the object, so the state is tested
  // afresh here.
  if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
    c->enabledCalled_ = true;
    c->OnEnable();
    // A component switched off and on before its first Start is queued twice; Engine::Step skips
    // the second entry because started_ is set by then.
    if (!c->started_) Engine::EnqueueStart(c);
  }
}

void GameObject::DeactivateComponent(Component* c) {
  // OnDisable answers an earlier OnEnable, so a component that was never enabled gets none.
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  RoutineScheduler::StopAll(c);
  c->OnDisable();
}

void GameObject::RefreshActiveState() {
  const bool active = activeInHierarchy() && !destroyed_;
  // Index loops: a callback may add components or children; those are brought in line on attach.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (active)
      ActivateComponent(c);  // Awake runs on activation even for a disabled component
    else
      DeactivateComponent(c);
  }
  // Each child works out its own state, so one with its own flag off stays inactive when the
  // parent comes back.
  for (std::size_t i = 0; i < transform_.children_.size(); ++i)
    transform_.children_[i]->gameObject()->RefreshActiveState();
}

void GameObject::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  for (Transform* child : transform_.children_) child->gameObject()->MarkDestroyed();
}

void GameObject::RunDestroyCallbacks() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    DeactivateComponent(c);
    // A component destroyed on its own earlier has had its OnDestroy and must not get a second.
    if (!c->destroyed_) {
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  }
  for (std::size_t i = 0; i < transform_.children_.size(); ++i)
    transform_.children_[i]->gameObject()->RunDestroyCallbacks();
}

void GameObject::RemoveDestroyedComponents() {
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) {
    // OnDisable runs before destroyed_ is set in Engine::RunDestroyQueue and can still start a
    // routine, so routines are stopped once more before the component is freed.
    if (c->destroyed_) RoutineScheduler::StopAll(c.get());
    return c->destroyed_;
  });
}

void GameObject::BroadcastApplicationPause(bool paused) {
  // The size is read again on each pass because a callback may add components.
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->isActiveAndEnabled()) components_[i]->OnApplicationPause(paused);
  for (std::size_t i = 0; i < transform_.children_.size(); ++i)
    transform_.children_[i]->gameObject()->BroadcastApplicationPause(paused);
}

}  // namespace engine
