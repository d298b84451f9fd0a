/*
 * Feeds pointers, keys, text, clicks by path and dropped files into the input system, directly or
 * from a script, and compares what the receivers are told. Input calls queue events, and
 * Engine::Step dispatches them, so a test steps before it looks at results. A pointer event goes
 * to the object found under its screen point, where a Probe writes a line into the fixture's log;
 * a press that finds nothing is logged as background. Scripts sit in front of this: Pump passes on
 * the events whose time has come. Later tests cover the observer and the compact rows that events
 * are stored in.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Collider2D.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records every pointer event it gets as "<name>:<event>:<pointer>".
struct Probe : Component,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerEnterHandler,
               IPointerExitHandler,
               IPointerClickHandler,
               IDragHandler,
               IBeginDragHandler {
  // Borrowed: it points at the fixture's log, which outlives the objects because TearDown resets
  // the engine before the fixture is destroyed.
  std::vector<std::string>* log;
  explicit Probe(std::vector<std::string>* l) : log(l) {}
  void Note(const char* what, const PointerEventData& e) {
    log->push_back(gameObject()->name() + ":" + what + ":" + std::to_string(e.pointerId));
  }
  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
  void OnPointerClick(PointerEventData& e) override { Note("click", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("begindrag", e); }
  // Kept out of the log, so the number of drag steps does not affect the expected lines.
  void OnDrag(PointerEventData&) override {}
};

// Gives the same object for every point, which lets a test tell its answer from that of the
// world's colliders. The caller keeps ownership and must remove it from the EventSystem before it
// goes out of scope.
struct FixedRaycaster : Raycaster {
  GameObject* answer = nullptr;
  int priority() const override { return 100; }
  GameObject* Raycast(Vector2) override { return answer; }
};

// The engine and input system hold static state, so the fixture resets both before and after each
// test. Boxes are placed in world units, while input calls take screen pixels, so tests convert
// with ScreenOf.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    InputSystem::Reset();
    // 540 x 960 pixels see 10 x ~17.8 world units around (0, 0): 54 pixels per unit.
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // orthographicSize is half the visible height: 960 / 54 is about 17.8 units, so the value is
    // about 8.9.
    camera->orthographicSize = 960.0f / 54.0f / 2.0f;
    background = EventSystem::onBackgroundPointerDown.Subscribe(
        [this](PointerEventData& e) { log.push_back("background:" + std::to_string(e.pointerId)); });
  }
  void TearDown() override {
    // The handler captures `this`, so it must be unsubscribed before the fixture goes away.
    background.Reset();
    InputSystem::Reset();
    Engine::Reset();
  }
  // A 1 x 1 box with its centre at the world point.
  GameObject* Box(const char* name, Vector2 centre) {
    GameObject* go = GameObject::Create(name);
    go->transform().localPosition = Vector3(centre);
    go->AddComponent<Collider2D>();
    go->AddComponent<Probe>(&log);
    return go;
  }
  Vector2 ScreenOf(Vector2 world) const { return camera->WorldToScreenPoint(Vector3(world)).xy(); }
  void Step() { Engine::Step(kFrame); }

  Camera* camera = nullptr;
  Subscription background;
  std::vector<std::string> log;
};

TEST_F(InputTest, PressAndReleaseOnABoxClickIt_AndAPressOnNothingIsBackground) {
  Box("A", {0, 0});
  InputSystem::PointerDown(1, ScreenOf({0, 0}));
  // The release is 0.2 units off the centre, still inside the box's half width of 0.5, so it
  // counts as a click.
  InputSystem::PointerUp(1, ScreenOf({0.2f, 0.2f}));
  InputSystem::PointerDown(2, ScreenOf({3, 3}));
  Step();
  // The press itself brings no "enter", but lifting the finger does bring an "exit", after the
  // click.
  EXPECT_EQ(log, (std::vector<std::string>{"A:down:1", "A:up:1", "A:click:1", "A:exit:1", "background:2"}));
}

TEST_F(InputTest, SlidingAcrossBoxesEntersEach_AndTheUpGoesToThePressedOne) {
  Box("A", {0, 0});
  Box("B", {0, 2});
  InputSystem::PointerDown(1, ScreenOf({0, 0}));
  // The boxes cover -0.5 to 0.5 and 1.5 to 2.5 in height, so the move leaves A and lands in B in a
  // single event.
  InputSystem::PointerMove(1, ScreenOf({0, 2}));
  InputSystem::PointerUp(1, ScreenOf({0, 2}));
  Step();
  // Drag and release stay with A, which took the press. The release happened over B, so there is
  // no click, and the final exit goes to B as the object under the finger.
  EXPECT_EQ(log, (std::vector<std::string>{"A:down:1", "A:exit:1", "B:enter:1", "A:begindrag:1", "A:up:1",
                                           "B:exit:1"}));
}

TEST_F(InputTest, AStillFingerEntersWhatTheWorldMovesUnderIt) {
  GameObject* b = Box("B", {0, 3});
  InputSystem::PointerDown(1, ScreenOf({0, 0}));
  Step();
  // B now covers -0.3 to 0.7 in height and so reaches the finger at 0. No pointer event is queued,
  // so the enter has to come from looking again under the resting finger in the next step.
  b->transform().localPosition = {0, 0.2f, 0};  // the camera moved up: the box came down to the finger
  Step();
  // A further step with nothing moved shows that the enter is not repeated.
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"background:1", "B:enter:1"}));
}

TEST_F(InputTest, AHigherPriorityRaycasterIsAskedFirst) {
  GameObject* ui = Box("UI", {5, 5});
  Box("World", {0, 0});
  FixedRaycaster raycaster;
  raycaster.answer = ui;
  EventSystem::AddRaycaster(&raycaster);
  InputSystem::PointerDown(0, ScreenOf({0, 0}));
  Step();
  // The raycaster is a local registered by its address, so it has to be taken out before the test
  // ends.
  EventSystem::RemoveRaycaster(&raycaster);
  EXPECT_EQ(log, (std::vector<std::string>{"UI:down:0"}));
}

TEST_F(InputTest, LaneKeysPressTheirOwnPointerAtTheGivenPoint_AndHoldUntilReleased) {
  Box("A", {0, 0});
  InputSystem::SetLaneKeys({"d", "f", "j", "k"});
  std::vector<int> asked;
  InputSystem::SetLaneTouchPoint([&](int lane) -> std::optional<Vector2> {
    // Recording the lane here shows how often the game is asked: once per accepted press, and not
    // for key repeats or releases.
    asked.push_back(lane);
    if (lane == 3) return std::nullopt;  // the game ignores this lane
    return ScreenOf({0, 0});
  });
  int backs = 0;
  Subscription back = InputSystem::onBackKey.Subscribe([&] { ++backs; });
  InputSystem::Key("f", true);
  InputSystem::Key("f", true);  // key repeat: ignored
  InputSystem::Key("k", true);
  InputSystem::Key("x", true);
  // Escape goes to the back key handler and does not touch the lanes.
  InputSystem::Key("escape", true);
  Step();
  // Each lane has a pointer id of its own, the base plus the lane. "f" is lane 1 and logs as
  // pointer 101, so it cannot clash with the low ids of fingers in these tests.
  EXPECT_TRUE(EventSystem::IsPointerDown(InputSystem::kKeyboardLanePointer + 1));
  InputSystem::Key("f", false);
  Step();
  EXPECT_FALSE(EventSystem::IsPointerDown(InputSystem::kKeyboardLanePointer + 1));
  EXPECT_EQ(asked, (std::vector<int>{1, 3}));
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A:down:101", "A:up:101", "A:click:101", "A:exit:101"}));
}

TEST_F(InputTest, LaneKeysCanBeRebound) {
  InputSystem::SetLaneKeys({"a", "s", "k", "l"});
  EXPECT_EQ(InputSystem::LaneOfKey("s"), 1);
  // The new set replaces the old one whole, so "f" is no lane key any more and gives -1.
  EXPECT_EQ(InputSystem::LaneOfKey("f"), -1);
}

TEST_F(InputTest, ScriptEventsArriveInTimeOrderWhenTheirTimeComes) {
  Box("A", {0, 0});
  const Vector2 a = ScreenOf({0, 0});
  // The release is listed before the press on purpose, so the events must be ordered by their time
  // and not by their place in the script.
  const std::string json =
      "[{\"t\": 0.5, \"type\": \"up\", \"pointer\": 1, \"x\": " + std::to_string(a.x) +
      ", \"y\": " + std::to_string(a.y) +
      "}, {\"t\": 0.1, \"type\": \"down\", \"pointer\": 1, \"x\": " + std::to_string(a.x) +
      ", \"y\": " + std::to_string(a.y) + "}]";
  std::string error;
  auto script = InputScript::Parse(json, &error);
  ASSERT_TRUE(script) << error;
  script->Pump(0.2);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"A:down:1"}));
  EXPECT_FALSE(script->Finished());
  // The release is due at exactly 0.5, so the limit given to Pump is inclusive.
  script->Pump(0.5);
  Step();
  EXPECT_TRUE(script->Finished());
  // The press, then the release with its click and exit.
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(InputTest, AnEventQueuedAtTheStartOfAFrameIsDispatchedInThatFrame) {
  Box("A", {0, 0});
  const Vector2 a = ScreenOf({0, 0});
  const std::string json = "[{\"t\": 0, \"type\": \"down\", \"pointer\": 1, \"x\": " + std::to_string(a.x) +
                           ", \"y\": " + std::to_string(a.y) + "}]";
  std::string error;
  auto script = InputScript::Parse(json, &error);
  ASSERT_TRUE(script) << error;
  // The way the game pumps a script: from a frame-start hook, the first event of the run included.
  const Subscription pump = Engine::AddHook(FramePhase::BeginFrame, [&] { script->Pump(Time::time); });
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"A:down:1"}));
}

TEST_F(InputTest, BadScriptsAreRefusedWithAMessage) {
  // Each text breaks one rule: the script is an array, an event has a time and a known type,
  // pointer events need both coordinates and a numeric pointer, keys need "down", clicks need a
  // path, and text must be a string. The last one is not complete JSON.
  const char* bad[] = {
      "{}",
      "[{\"type\": \"down\", \"x\": 1, \"y\": 2}]",
      "[{\"t\": 1, \"type\": \"tap\", \"x\": 1, \"y\": 2}]",
      "[{\"t\": 1, \"type\": \"down\", \"x\": 1}]",
      "[{\"t\": 1, \"type\": \"key\", \"key\": \"f\"}]",
      "[{\"t\": 1, \"type\": \"click\"}]",
      "[{\"t\": 1, \"type\": \"up\", \"pointer\": \"one\", \"x\": 1, \"y\": 2}]",
      "[{\"t\": 1, \"type\": \"text\"}]",
      "[{\"t\": 1, \"type\": \"text\", \"text\": 5}]",
      "[1, 2",
  };
  for (const char* text : bad) {
    // Declared inside the loop so that a message from an earlier script cannot pass for this
    // one's.
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace

namespace {

TEST_F(InputTest, AClickByPathReachesTheObject_AndAMissingPathIsReported) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* skip = GameObject::Create("Skip", &canvas->transform());
  // Skip has no collider, so the click can reach it by its path alone. It comes as a bare click of
  // pointer 0, without down or up.
  skip->AddComponent<Probe>(&log);
  // Created ahead of the clicks and the Step, so the warning is caught whether it is logged on
  // queueing or on dispatch.
  LogCapture warnings;
  InputSystem::ClickPath("Canvas/Skip");
  InputSystem::ClickPath("Canvas/Nothing");
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Skip:click:0"}));
  EXPECT_TRUE(warnings.Contains("Canvas/Nothing"));
}

}  // namespace

namespace {

// While a text field has focus, typed text and the editing keys are its own and no other key plays
// or goes back; without one, text is reported and Escape is the back key again.
TEST_F(InputTest, TypedTextAndEditingKeysGoToTheTextReceiverAndNoKeyPlaysMeanwhile) {
  InputSystem::SetLaneKeys({"d", "f", "j", "k"});
  // Gives every lane a valid point, so that a lane press from "f" would show up in the log as a
  // background press.
  InputSystem::SetLaneTouchPoint([](int) { return std::optional<Vector2>(Vector2{1, 1}); });
  std::vector<std::string> received;
  int backs = 0;
  const Subscription back = InputSystem::onBackKey.Subscribe([&] { ++backs; });
  InputSystem::SetTextReceiver({[&](const std::string& t) { received.push_back("text " + t); },
                                [&](const std::string& k) { received.push_back("key " + k); }});
  std::string error;
  auto script = InputScript::Parse(
      R"([{"t": 0, "type": "text", "text": "Tình"},
          {"t": 0, "type": "key", "key": "f", "down": true},
          {"t": 0, "type": "key", "key": "backspace", "down": true},
          {"t": 0, "type": "key", "key": "backspace", "down": false},
          {"t": 0, "type": "key", "key": "escape", "down": true},
          {"t": 0, "type": "key", "key": "return", "down": true}])",
      &error);
  ASSERT_TRUE(script) << error;
  script->Pump(0);
  Step();
  // Of the two backspace events only the press arrives. The "f" is not passed on as a key either:
  // letters reach the receiver as text.
  EXPECT_EQ(received, (std::vector<std::string>{"text Tình", "key backspace", "key escape", "key return"}));
  EXPECT_EQ(backs, 0);
  EXPECT_EQ(log, std::vector<std::string>{});  // "f" pressed no lane

  // An empty receiver stands for no text field having focus.
  InputSystem::SetTextReceiver({});
  LogCapture warnings;
  InputSystem::Text("be");
  InputSystem::Key("escape", true);
  Step();
  EXPECT_EQ(received.size(), 4u);
  EXPECT_TRUE(warnings.Contains("be"));
  EXPECT_EQ(backs, 1);
}

TEST_F(InputTest, ScriptKeyNamesAreTheWindowsWhateverTheirCase) {
  int backs = 0;
  const Subscription back = InputSystem::onBackKey.Subscribe([&] { ++backs; });
  std::string error;
  auto script = InputScript::Parse(R"([{"t": 0, "type": "key", "key": "Escape", "down": true},
                                       {"t": 0, "type": "key", "key": "ESCAPE", "down": false}])",
                                   &error);
  ASSERT_TRUE(script) << error;
  script->Pump(0);
  Step();
  // Both spellings name the same key, and back is reported on the press, not again on the release.
  EXPECT_EQ(backs, 1);
}

TEST_F(InputTest, AScriptedDropHandsThePathOverInItsFrame) {
  std::vector<std::string> dropped;
  const Subscription drop =
      InputSystem::onFileDropped.Subscribe([&](const std::string& p) { dropped.push_back(p); });
  std::string error;
  auto script = InputScript::Parse(R"([{"t": 1, "type": "drop", "path": "F.mid"}])", &error);
  ASSERT_TRUE(script) << error;
  // A drop without a path is refused by Parse, so it does not turn up as an empty path when its
  // time comes.
  EXPECT_FALSE(InputScript::Parse(R"([{"t": 1, "type": "drop"}])", &error));
  script->Pump(0.5);
  Step();
  EXPECT_TRUE(dropped.empty());
  script->Pump(1.0);
  Step();
  EXPECT_EQ(dropped, std::vector<std::string>{"F.mid"});
}

}  // namespace

namespace {

// What the observer sees, as a script would state it, is what a replay keeps: its compact rows
// must bring back the same events.
TEST_F(InputTest, TheObserverSeesEveryDispatchedEvent_AndTheirRowsReadBackTheSame) {
  std::vector<engine::InputScriptEvent> seen;
  InputSystem::SetObserver([&](const engine::InputScriptEvent& e) { seen.push_back(e); });
  InputSystem::PointerDown(2, {10.26f, 20.0f});
  InputSystem::PointerMove(2, {11.0f, 21.5f});
  InputSystem::Scroll({1, 1}, {0, 3});  // no part of a run
  InputSystem::PointerUp(2, {12.0f, 22.0f});
  InputSystem::Key("f", true);
  InputSystem::ClickPath("Canvas/Nothing");
  InputSystem::Text("be");
  LogCapture warnings;  // the click and the text find nobody
  Step();
  // The observer writes to a local vector, so it is removed as soon as the events are collected.
  InputSystem::SetObserver(nullptr);
  // Seven inputs were queued, and the scroll is the one that is not observed.
  ASSERT_EQ(seen.size(), 6u);
  // Replaces the recorded times with steps of 250 ms. Rows store whole milliseconds, so these
  // times can be compared exactly after the round trip.
  for (std::size_t i = 0; i < seen.size(); ++i) seen[i].t = 0.25 * static_cast<double>(i);
  using Type = engine::InputScriptEvent::Type;
  EXPECT_EQ(seen[0].type, Type::Down);
  EXPECT_EQ(seen[2].type, Type::Up);
  EXPECT_EQ(seen[3].key, "f");
  EXPECT_EQ(seen[4].path, "Canvas/Nothing");
  EXPECT_EQ(seen[5].text, "be");

  std::string error;
  const auto back = InputScript::FromRows(InputScript::ToRows(seen), &error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->events().size(), seen.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const engine::InputScriptEvent& a = seen[i];
    const engine::InputScriptEvent& b = back->events()[i];
    EXPECT_EQ(b.type, a.type) << i;
    EXPECT_DOUBLE_EQ(b.t, a.t) << i;
    EXPECT_EQ(b.pointer, a.pointer) << i;
    // 10.26 comes back as 10.3, which is off by 0.04.
    EXPECT_NEAR(b.position.x, a.position.x, 0.05f) << i;  // kept to a tenth of a pixel
    EXPECT_NEAR(b.position.y, a.position.y, 0.05f) << i;
    EXPECT_EQ(b.key, a.key) << i;
    EXPECT_EQ(b.down, a.down) << i;
    EXPECT_EQ(b.path, a.path) << i;
    EXPECT_EQ(b.text, a.text) << i;
  }
}

TEST_F(InputTest, BadRowsAreRefusedWithAMessage) {
  // A row is an array that begins with a whole, non-negative number of milliseconds and a known
  // letter. After that the fields must be complete and of the right type: a tap "t" needs a hold
  // time that is not negative, a key press "p" needs one too, and the state in a "k" row may not
  // be a JSON boolean.
  const char* bad[] = {
      R"({})",
      R"([[100, "d", 1, 5]])",
      R"([[-1, "d", 1, 5, 6]])",
      R"([[100, "t", 1, 5, 6]])",
      R"([[100, "t", 1, 5, 6, -3]])",
      R"([[100, "p", "f"]])",
      R"([[1.5, "d", 1, 5, 6]])",
      R"([[100, "z", 1, 5, 6]])",
      R"([[100, "k", "f"]])",
      R"([[100, "k", "f", true]])",
      R"([[100, "c"]])",
      R"([[100, "x", 5]])",
      R"([[100, "m", "one", 5, 6]])",
      R"([7])",
  };
  for (const char* text : bad) {
    std::string error;
    // Every text here is valid JSON, so the refusal must come from FromRows and not from the
    // parser.
    EXPECT_FALSE(InputScript::FromRows(nlohmann::json::parse(text), &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace

namespace {

// A press released where it pressed, straight after, is one row; anything else keeps its own rows,
// and every row reads back as the events it was written from, in their order.
TEST_F(InputTest, TapsAndKeyPressesTakeOneRowEach_AndReadBackInOrder) {
  using Type = engine::InputScriptEvent::Type;
  auto pointer = [](double t, Type type, int id, Vector2 at) {
    engine::InputScriptEvent e;
    e.t = t;
    e.type = type;
    e.pointer = id;
    e.position = at;
    return e;
  };
  auto key = [](double t, bool down) {
    engine::InputScriptEvent e;
    e.t = t;
    e.type = Type::Key;
    e.key = "j";
    e.down = down;
    return e;
  };
  const std::vector<engine::InputScriptEvent> events = {
      pointer(0.1, Type::Down, 1, {67, 720}),
      pointer(0.183, Type::Up, 1, {67, 720}),  // a tap
      key(0.2, true),
      key(0.25, false),  // a key press
      pointer(0.3, Type::Down, 2, {202, 720}),
      pointer(0.3, Type::Down, 3, {337, 720}),  // two fingers
      pointer(0.35, Type::Up, 2, {202, 720}),
      pointer(0.4, Type::Up, 3, {340, 600}),  // one slid away
  };
  const nlohmann::json rows = InputScript::ToRows(events);
  // A row's first number counts from the start of the row before it. The tap starts at 100 ms and
  // is held for 83; the key press at 200 ms is therefore written as 100, not as 17 after the
  // release. The press at 300 ms again counts 100 from the key's start at 200. Pointer 2's release
  // does not directly follow its press, so both keep rows of their own, and so do those of pointer
  // 3.
  EXPECT_EQ(rows.dump(), R"([[100,"t",1,67,720,83],[100,"p","j",50],[100,"d",2,202,720],[0,"d",3,337,720],)"
                         R"([50,"u",2,202,720],[50,"u",3,340,600]])");
  std::string error;
  const auto back = InputScript::FromRows(rows, &error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->events().size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(back->events()[i].type, events[i].type) << i;
    // The tap's release is rebuilt from its start and hold, 100 + 83 ms, and must give 0.183
    // again.
    EXPECT_DOUBLE_EQ(back->events()[i].t, events[i].t) << i;
    EXPECT_EQ(back->events()[i].pointer, events[i].pointer) << i;
    EXPECT_EQ(back->events()[i].down, events[i].down) << i;
  }
}

}  // namespace
