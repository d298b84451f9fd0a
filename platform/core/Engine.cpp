#include "platform/core/Engine.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

struct EngineState {
  std::array<Event<>, 5> hooks;
  Event<> resetHooks;
  std::vector<Ref<Component>> startQueue;
  std::vector<Ref<Component>> starting;  // the queue being worked through this frame
  std::vector<Ref<GameObject>> destroyObjects;
  std::vector<Ref<Component>> destroyComponents;
  std::vector<Component*> walk;  // reused every frame: no allocation in steady state
  bool quitRequested = false;
};

EngineState& State() {
  static EngineState state;
  return state;
}

void Collect(GameObject* go, std::vector<Component*>& out) {
  if (!go->activeSelf() || go->destroyed()) return;
  for (const auto& c : go->components()) out.push_back(c.get());
  for (Transform* child : go->transform().children()) Collect(child->gameObject(), out);
}

void CollectAll(std::vector<Component*>& out) {
  out.clear();
  for (Scene* scene : {&SceneManager::PersistentScene(), &SceneManager::ActiveScene()})
    scene->ForEachRoot([&out](GameObject* root) { Collect(root, out); });
}

}  // namespace

void Engine::Step(double realDeltaSeconds) {
  EngineState& s = State();
  Time::Advance(realDeltaSeconds);
  s.hooks[static_cast<int>(FramePhase::BeginFrame)].Invoke();
  s.hooks[static_cast<int>(FramePhase::Input)].Invoke();

  // Start runs once, before a component's first Update, for components enabled since last frame.
  // Swapped, not moved, so both lists keep their room: components waiting on an inactive object
  // are queued again every frame without allocating.
  s.starting.swap(s.startQueue);
  s.startQueue.clear();
  for (auto& ref : s.starting) {
    Component* c = ref.Get();
    if (!c || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      s.startQueue.push_back(ref);  // starts when it is enabled again
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  s.starting.clear();

  // The walk is a snapshot: objects created during Update join next frame; destroyed ones stay
  // valid until the end of the frame and are skipped once marked.
  CollectAll(s.walk);
  for (Component* c : s.walk)
    if (c->started_ && c->isActiveAndEnabled()) c->Update();
  RoutineScheduler::Poll(WaitPhase::Update);
  s.hooks[static_cast<int>(FramePhase::AfterUpdate)].Invoke();
  CollectAll(s.walk);
  for (Component* c : s.walk)
    if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  s.hooks[static_cast<int>(FramePhase::Render)].Invoke();
  RoutineScheduler::Poll(WaitPhase::EndOfFrame);
  s.hooks[static_cast<int>(FramePhase::EndFrame)].Invoke();
  RunDestroyQueue();
  SceneManager::RunPendingLoad();
}

Subscription Engine::AddHook(FramePhase phase, std::function<void()> hook) {
  return State().hooks[static_cast<int>(phase)].Subscribe(std::move(hook));
}

void Engine::SetApplicationPaused(bool paused) {
  for (Scene* scene : {&SceneManager::PersistentScene(), &SceneManager::ActiveScene()})
    for (GameObject* root : scene->RootObjects()) root->BroadcastApplicationPause(paused);
}

void Engine::EnqueueStart(Component* component) {
  State().startQueue.emplace_back(component);
}

void Engine::EnqueueDestroy(GameObject* object) {
  State().destroyObjects.emplace_back(object);
}

void Engine::EnqueueDestroy(Component* component) {
  State().destroyComponents.emplace_back(component);
}

void Engine::RunDestroyQueue() {
  EngineState& s = State();
  while (!s.destroyComponents.empty() || !s.destroyObjects.empty()) {
    auto components = std::move(s.destroyComponents);
    s.destroyComponents.clear();
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (!c || c->destroyed_) continue;
      GameObject* go = c->gameObject();
      go->DeactivateComponent(c);
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
      go->RemoveDestroyedComponents();
    }
    auto objects = std::move(s.destroyObjects);
    s.destroyObjects.clear();
    for (auto& ref : objects)
      if (GameObject* go = ref.Get()) GameObject::DestroyImmediate(go);
  }
}

Subscription Engine::AddResetHook(std::function<void()> hook) {
  return State().resetHooks.Subscribe(std::move(hook));
}

void Engine::Quit() {
  State().quitRequested = true;
}

bool Engine::quitRequested() {
  return State().quitRequested;
}

void Engine::Reset() {
  EngineState& s = State();
  s.resetHooks.Invoke();
  s.quitRequested = false;
  s.startQueue.clear();
  s.destroyObjects.clear();
  s.destroyComponents.clear();
  SceneManager::Reset();
  RoutineScheduler::Reset();
  Time::Reset();
}

}  // namespace engine
