#pragma once
// The base of a service that must exist once. The first object to wake becomes Instance() and
// survives scene loads; a later one is switched off at once and destroyed with everything on its
// object at the end of the frame, so the first keeps working undisturbed. Give each such service an
// object of its own.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

template <class T>
class SingletonComponent : public Component {
 public:
  static T* Instance() { return instance_; }

  void Awake() final {
    if (instance_ && instance_ != this) {
      gameObject()->SetActive(false);
      GameObject::Destroy(gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    SceneManager::DontDestroyOnLoad(gameObject());
    OnSingletonAwake();
  }
  void OnDestroy() final {
    if (instance_ != this) return;
    OnSingletonDestroy();
    instance_ = nullptr;
  }

 protected:
  // What the one instance does when it wakes and when it goes.
  virtual void OnSingletonAwake() {}
  virtual void OnSingletonDestroy() {}

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace engine
