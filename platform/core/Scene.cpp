/*
 * Keeps one registry with the scene builders, the active scene, the persistent scene and at most
 * one load waiting to run. LoadScene only notes the name; RunPendingLoad later tears down the
 * active scene, puts an empty one in its place, lets the builder fill it and then raises
 * sceneLoaded. A scene owns its root objects, and ownership moves between scenes by pairing
 * ReleaseRoot with AdoptRoot.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct SceneRegistry {
  std::map<std::string, SceneManager::Builder, std::less<>> builders;
  std::unique_ptr<Scene> active = std::make_unique<Scene>("");
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  // A single slot: a second request before the load runs replaces the first.
  std::optional<std::string> pending;
};

SceneRegistry& Registry() {
  static SceneRegistry registry;
  return registry;
}

void Unload(std::unique_ptr<Scene>& scene) {
  // RootObjects() returns a copy of the list, so the loop holds even if destroying an object takes
  // it out of the scene's own list. The scene itself goes last, so it still exists while its
  // objects are destroyed.
  for (GameObject* root : scene->RootObjects()) GameObject::DestroyImmediate(root);
  scene.reset();
}

}  // namespace

Event<const std::string&> SceneManager::sceneLoaded;

// Defined here, where GameObject is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete its object.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& r : roots_)
    if (r->name() == name && !r->destroyed()) return r.get();
  return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == object; });
  // Null tells the caller that the object is not a root of this scene; nothing has changed then.
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  owned->scene_ = nullptr;
  return owned;
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
  Registry().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
  return Registry().builders.contains(name);
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' is not registered");
    return false;
  }
  Registry().pending = std::string(name);
  return true;
}

bool SceneManager::LoadSceneImmediate(std::string_view name) {
  if (!LoadScene(name)) return false;
  RunPendingLoad();
  return true;
}

Scene& SceneManager::ActiveScene() {
  return *Registry().active;
}
Scene& SceneManager::PersistentScene() {
  return *Registry().persistent;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform& t = object->transform();
  if (t.parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + object->Path());
    return;
  }
  Scene* from = object->scene();
  // Already persistent: moving it again would only put it at the end of the root order.
  if (from == Registry().persistent.get()) return;
  PersistentScene().AdoptRoot(from->ReleaseRoot(object));
}

void SceneManager::RunPendingLoad() {
  auto& reg = Registry();
  if (!reg.pending) return;
  // The name is taken and the slot emptied before any other code runs, so a LoadScene call made by
  // a dying object, the builder or a sceneLoaded listener stays noted for the next run instead of
  // being wiped.
  std::string name = std::move(*reg.pending);
  reg.pending.reset();
  Unload(reg.active);
  // Unload left the pointer null. The new scene must be in place before the builder runs, so that
  // ActiveScene() inside the builder gives the scene being built.
  reg.active = std::make_unique<Scene>(name);
  reg.builders.at(name)(*reg.active);
  sceneLoaded.Invoke(name);
}

// Builders stay registered and sceneLoaded is not raised; only the scenes and the waiting load are
// renewed.
void SceneManager::Reset() {
  auto& reg = Registry();
  reg.pending.reset();
  Unload(reg.active);
  Unload(reg.persistent);
  reg.active = std::make_unique<Scene>("");
  reg.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
}

}  // namespace engine
