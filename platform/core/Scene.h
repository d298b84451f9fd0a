#pragma once
// Scenes hold root GameObjects. Scenes are built by registered builder functions and loaded by
// name; a load happens at the end of the frame that asked for it. Objects moved to the persistent
// scene with DontDestroyOnLoad survive every load.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  std::vector<GameObject*> RootObjects() const;
  // Calls f with each root object, without copying the list (the frame loop walks it every frame).
  // f must not add or remove roots.
  template <class F>
  void ForEachRoot(F&& f) const {
    for (const auto& root : roots_) f(root.get());
  }
  GameObject* FindRoot(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class Engine;
  void AdoptRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject* object);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void RegisterScene(std::string name, Builder builder);
  static bool HasScene(std::string_view name);
  // Replaces the active scene at the end of this frame; false (and an error log) for an unknown name.
  static bool LoadScene(std::string_view name);
  // Loads at once; for start-up and tests.
  static bool LoadSceneImmediate(std::string_view name);
  static Scene& ActiveScene();
  static Scene& PersistentScene();
  static void DontDestroyOnLoad(GameObject* object);

  // Raised after a scene was built, with its name.
  static Event<const std::string&> sceneLoaded;

 private:
  friend class Engine;
  static void RunPendingLoad();
  static void Reset();
};

}  // namespace engine
