/*
 * Tests the object model: component callbacks, transforms, events, coroutine routines and scene
 * loading. Each test builds a few objects, advances the engine by fixed frames and compares what
 * happened with an exact list or count. Engine state is global, so the fixture resets it on both
 * sides of each test. Several tests look both before and after a step, because destroying an
 * object and loading a scene take effect only at the end of a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes each callback's name to a log that the test owns, so one comparison checks both the order
// and the number of calls. The log must outlive the component, as OnDisable and OnDestroy still
// write to it during teardown.
struct Recorder : Component {
  std::vector<std::string>* log;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  void Awake() override { log->push_back("Awake"); }
  void OnEnable() override { log->push_back("OnEnable"); }
  void Start() override { log->push_back("Start"); }
  void Update() override { log->push_back("Update"); }
  void LateUpdate() override { log->push_back("LateUpdate"); }
  void OnDisable() override { log->push_back("OnDisable"); }
  void OnDestroy() override { log->push_back("OnDestroy"); }
};

class CoreTest : public ::testing::Test {
 protected:
  // Clears whatever an earlier test in the same process may have left behind.
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  std::vector<std::string> log;  // outlives the objects that write to it
};

TEST_F(CoreTest, LifecycleRunsInOrderAndFollowsActiveState) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>(&log);
  Engine::Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));

  log.clear();
  go->SetActive(false);
  Engine::Step(kFrame);
  go->SetActive(true);
  // The step while inactive adds no Update, and both entries come from within the SetActive calls.
  // Awake and Start do not run a second time.
  EXPECT_EQ(log, (std::vector<std::string>{"OnDisable", "OnEnable"}));

  log.clear();
  Ref<GameObject> ref(go);
  // Only marks the object: it still gets the Update and LateUpdate of the next step, and is taken
  // down after them.
  GameObject::Destroy(go);
  EXPECT_TRUE(ref);  // still valid for the rest of the frame
  Engine::Step(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(log, (std::vector<std::string>{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
}

TEST_F(CoreTest, ComponentOnInactiveParentWaitsForActivation) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", &parent->transform());
  child->AddComponent<Recorder>(&log);
  Engine::Step(kFrame);
  // Not even Awake has run, since an inactive parent makes the child inactive too.
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  Engine::Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
  EXPECT_EQ(GameObject::Find("P/C"), child);
}

TEST_F(CoreTest, TransformComposesParentScaleAndPosition) {
  GameObject* parent = GameObject::Create("P");
  parent->transform().localPosition = {10, 0, 0};
  parent->transform().localScale = {2, 2, 1};
  GameObject* child = GameObject::Create("C", &parent->transform());
  child->transform().localPosition = {1, 1, 0};
  // The parent's scale applies before its position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
  EXPECT_EQ(child->transform().position(), Vector3(12, 2, 0));
  // True keeps the world placement, so the parent's scale of 2 moves into the child's own local
  // scale.
  child->transform().SetParent(nullptr, true);
  EXPECT_EQ(child->transform().position(), Vector3(12, 2, 0));
  EXPECT_EQ(child->transform().localScale, Vector3(2, 2, 1));
}

TEST_F(CoreTest, EventOwnerSubscriptionReplacesAndRemovalDuringInvokeIsSafe) {
  Event<int> event;
  int a = 0, b = 0;
  int owner = 0;
  Subscription s1 = event.Subscribe(&owner, [&](int v) { a += v; });
  // The same owner address as for s1, so this handler takes the first one's place instead of
  // joining it.
  Subscription s2 = event.Subscribe(&owner, [&](int v) { a += 10 * v; });
  Subscription s3;
  s3 = event.Subscribe([&](int v) {
    b += v;
    // Resets the subscription whose handler is running, so the event must cope with its list
    // changing during the call.
    s3.Reset();
  });
  event.Invoke(1);
  event.Invoke(1);
  EXPECT_EQ(a, 20);  // only the replacing handler, twice
  EXPECT_EQ(b, 1);   // removed itself during the first call
  s2.Reset();
  EXPECT_EQ(event.Count(), 0);
}

// Records its progress through each kind of wait, so a test can tell from the steps where the
// routine stands.
struct Waiter : Component {
  std::vector<std::string> steps;
  Routine Run() {
    steps.push_back("start");
    co_await NextFrame();
    steps.push_back("frame " + std::to_string(Time::frameCount));
    co_await Seconds(0.5);
    steps.push_back("half");
    co_await Child();
    steps.push_back("after child");
  }
  Routine Child() {
    // Run has added three steps by the time it awaits this child, so the condition already holds
    // when it is first checked.
    co_await Until([this] { return steps.size() >= 3; });
    steps.push_back("child");
  }
};

TEST_F(CoreTest, RoutinesWaitForFramesTimeAndChildren) {
  GameObject* go = GameObject::Create("W");
  auto* w = go->AddComponent<Waiter>();
  RoutineHandle h = w->StartRoutine(w->Run());
  // StartRoutine runs the body up to its first wait before it returns.
  EXPECT_EQ(w->steps, (std::vector<std::string>{"start"}));
  Engine::Step(kFrame);
  EXPECT_EQ(w->steps.back(), "frame 1");
  // 29 frames are about 0.483 s, just short of the half second.
  for (int i = 0; i < 29; ++i) Engine::Step(kFrame);
  EXPECT_EQ(w->steps.size(), 2u);
  // The second extra frame leaves room for rounding in the summed time and for the child's own
  // wait.
  for (int i = 0; i < 2; ++i) Engine::Step(kFrame);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"start", "frame 1", "half", "child", "after child"}));
  EXPECT_FALSE(h.Running());
}

TEST_F(CoreTest, DisablingTheOwnerStopsItsRoutines) {
  GameObject* go = GameObject::Create("W");
  auto* w = go->AddComponent<Waiter>();
  RoutineHandle h = w->StartRoutine(w->Run());
  w->SetEnabled(false);
  // A full second, longer than the routine needs to finish, so a single step shows that it was
  // stopped and not just delayed.
  for (int i = 0; i < 60; ++i) Engine::Step(kFrame);
  EXPECT_EQ(w->steps.size(), 1u);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
}

// Ends only if it is destroyed from outside, which makes it a probe for cleanup.
Routine WaitForever() {
  co_await Until([] { return false; });
}

// A free routine holding a piece of shared state (as a loader's routine holds the loader), waiting
// on a child that never ends on its own.
Routine HoldWhileChildWaits(std::shared_ptr<int> held) {
  co_await WaitForever();
  *held += 1;
}

TEST_F(CoreTest, ARoutineAwaitingAChildIsFreedWhenItsOwnerGoes) {
  enum class Goes { Destroyed, Disabled, Deactivated };
  for (Goes how : {Goes::Destroyed, Goes::Disabled, Goes::Deactivated}) {
    SCOPED_TRACE(static_cast<int>(how));
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    GameObject* go = GameObject::Create("W");
    auto* w = go->AddComponent<Waiter>();
    // The pointer is moved in, so the routine holds the only strong reference and the weak one
    // expires exactly when the routine's frame is freed.
    w->StartRoutine(HoldWhileChildWaits(std::move(held)));
    Engine::Step(kFrame);
    EXPECT_FALSE(watch.expired());
    if (how == Goes::Destroyed) GameObject::Destroy(go);
    if (how == Goes::Disabled) w->SetEnabled(false);
    if (how == Goes::Deactivated) go->SetActive(false);
    // Destroying waits for the end of a frame, so a few steps are given before the check.
    for (int i = 0; i < 3; ++i) Engine::Step(kFrame);
    EXPECT_TRUE(watch.expired()) << "the waiting routines and what they hold are let go";
    // Zero covers the awaited child as well as the routine that waits for it.
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
    // The disabled or inactive object would otherwise stay around for the next round.
    if (how != Goes::Destroyed) GameObject::Destroy(go);
  }
}

TEST_F(CoreTest, SceneLoadKeepsPersistentObjects) {
  SceneManager::RegisterScene("One", [](Scene&) { GameObject::Create("InOne"); });
  SceneManager::RegisterScene("Two", [](Scene&) { GameObject::Create("InTwo"); });
  SceneManager::LoadSceneImmediate("One");
  GameObject* keeper = GameObject::Create("Keeper");
  // Marks the object to outlive the scene it was created in; the same pointer is found again after
  // the load.
  SceneManager::DontDestroyOnLoad(keeper);
  Ref<GameObject> inOne(GameObject::Find("InOne"));
  ASSERT_TRUE(inOne);
  SceneManager::LoadScene("Two");
  EXPECT_TRUE(inOne);  // the load waits for the end of the frame
  Engine::Step(kFrame);
  EXPECT_FALSE(inOne);
  EXPECT_EQ(SceneManager::ActiveScene().name(), "Two");
  EXPECT_NE(GameObject::Find("InTwo"), nullptr);
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  // A name that was never registered is refused with false.
  EXPECT_FALSE(SceneManager::LoadScene("Missing"));
}

}  // namespace
