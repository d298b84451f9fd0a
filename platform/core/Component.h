#pragma once
// The base of every behaviour attached to a GameObject. Lifecycle, in order:
//   Awake       once, when the component first becomes part of an active hierarchy
//   OnEnable    each time it becomes enabled and active
//   Start       once, before its first Update
//   Update, LateUpdate   every frame while enabled and active
//   OnDisable   each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy   once, when it or its GameObject is destroyed
//   OnApplicationPause(paused)  when the app goes to the background and comes back
// Routines started by a component stop when it is disabled or destroyed.
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an active GameObject: the state in which it updates.
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this component; it runs until its first wait right away.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
};

}  // namespace engine
