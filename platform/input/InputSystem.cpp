/*
 * Collects input during the frame and delivers it all at one point. The pointer, key, scroll,
 * click, text and drop calls only build a Queued item; Dispatch, hooked into the Input phase,
 * takes the whole queue in order, shows script-like items to the observer and passes each one on.
 * Pointer items go to EventSystem, while DispatchKey sorts keys between a focused text field, the
 * back key, the lanes and onKeyDown. A lane key becomes a pointer of its own, pressed at the place
 * laneTouchPoint gives. All of it shares one static State.
 */
#include "platform/input/InputSystem.h"

#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/EventSystem.h"

namespace engine {
namespace {

enum class Kind { Down, Move, Up, Key, Scroll, Click, Text, Drop };

struct Queued {
  Kind kind;
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;
  std::string name;  // key name, UI path or typed text
  bool down = false;
};

struct State {
  std::vector<Queued> queue;
  std::vector<Queued> dispatching;  // swapped with queue each frame: input queued by a handler waits a frame
  InputSystem::LaneKeys laneKeys;
  InputSystem::LaneTouchPoint laneTouchPoint;
  std::vector<std::optional<Vector2>> heldLanes;  // per lane key: where it pressed while it is held
  InputSystem::TextReceiver textReceiver;
  bool backKeyBlocked = false;
  InputSystem::Observer observer;
  Subscription hook;
};

State& S() {
  static State state;
  return state;
}

// The order of the checks is the precedence: text field, back key, lane, then the rest. With a
// text receiver set, a key goes no further, so typing "f" cannot also press a lane; the letters
// themselves arrive as Text.
void DispatchKey(const Queued& q) {
  State& s = S();
  if (InputSystem::HasTextReceiver()) {
    if (q.down && InputSystem::IsEditingKey(q.name) && s.textReceiver.editingKey)
      s.textReceiver.editingKey(q.name);
    return;
  }
  // Escape stops here even while blocked, so it never reaches a lane or onKeyDown.
  if (q.down && q.name == "escape") {
    if (!s.backKeyBlocked) InputSystem::onBackKey.Invoke();
    return;
  }
  const int lane = InputSystem::LaneOfKey(q.name);
  if (lane < 0) {
    if (q.down) InputSystem::onKeyDown.Invoke(q.name);
    return;
  }
  const int pointer = InputSystem::kKeyboardLanePointer + lane;
  // In range because SetLaneKeys gives heldLanes one entry for each lane key, and LaneOfKey
  // returns an index into those keys.
  auto& held = s.heldLanes[lane];
  if (q.down) {
    if (held) return;  // the system's key repeat
    if (!s.laneTouchPoint) return;
    // Without a touch point the lane stays unheld, and the key's release then does nothing.
    held = s.laneTouchPoint(lane);
    if (held) EventSystem::PointerDown(pointer, *held);
  } else if (held) {
    // Released where it was pressed, even if laneTouchPoint would now answer another place.
    EventSystem::PointerUp(pointer, *held);
    held.reset();
  }
}

// The event as a script would state it; none for a scroll or a dropped file, which play no part in a run.
std::optional<InputScriptEvent> AsScriptEvent(const Queued& q) {
  InputScriptEvent e;
  switch (q.kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
      e.type = q.kind == Kind::Down   ? InputScriptEvent::Type::Down
               : q.kind == Kind::Move ? InputScriptEvent::Type::Move
                                      : InputScriptEvent::Type::Up;
      e.pointer = q.pointerId;
      e.position = q.position;
      return e;
    case Kind::Key:
      e.type = InputScriptEvent::Type::Key;
      e.key = q.name;
      e.down = q.down;
      return e;
    case Kind::Click:
      e.type = InputScriptEvent::Type::Click;
      e.path = q.name;
      return e;
    case Kind::Text:
      e.type = InputScriptEvent::Type::Text;
      e.text = q.name;
      return e;
    case Kind::Scroll:
    case Kind::Drop:  // an import, no part of a run
      return std::nullopt;
  }
  return std::nullopt;
}

void Dispatch() {
  State& s = S();
  // `dispatching` was cleared at the end of the last run, so the queue starts empty, and a handler
  // that queues input appends to the other vector, not the one being looped over.
  std::swap(s.queue, s.dispatching);
  for (const Queued& q : s.dispatching) {
    // Told before the item takes effect, so it also hears of input that then turns out to do
    // nothing, such as a click on a path that is not there.
    if (s.observer)
      if (auto e = AsScriptEvent(q)) s.observer(*e);
    switch (q.kind) {
      case Kind::Down:
        EventSystem::PointerDown(q.pointerId, q.position);
        break;
      case Kind::Move:
        EventSystem::PointerMove(q.pointerId, q.position);
        break;
      case Kind::Up:
        EventSystem::PointerUp(q.pointerId, q.position);
        break;
      case Kind::Key:
        DispatchKey(q);
        break;
      case Kind::Scroll:
        EventSystem::Scroll(q.position, q.delta);
        break;
      case Kind::Click:
        if (!EventSystem::Click(GameObject::Find(q.name)))
          Log::Warning("Input: nothing to click at " + q.name);
        break;
      case Kind::Text:
        if (s.textReceiver.text)
          s.textReceiver.text(q.name);
        else
          Log::Warning("Input: no text field has focus for the text \"" + q.name + "\"");
        break;
      case Kind::Drop:
        if (InputSystem::onFileDropped.Count() > 0)
          InputSystem::onFileDropped.Invoke(q.name);
        else
          Log::Warning("Input: nothing takes the dropped " + q.name);
        break;
    }
  }
  s.dispatching.clear();
  // After the whole queue, so hover is tested against the scene as the handlers left it; this also
  // runs in frames without input.
  EventSystem::RefreshHeldPointers();
}

Queued Make(Kind kind, int pointerId = 0, Vector2 position = {}, Vector2 delta = {}, std::string name = {},
            bool down = false) {
  Queued q;
  q.kind = kind;
  q.pointerId = pointerId;
  q.position = position;
  q.delta = delta;
  q.name = std::move(name);
  q.down = down;
  return q;
}

void Enqueue(Queued q) {
  State& s = S();
  // In its own phase, after every BeginFrame hook: an event a script or a runner queues there,
  // even the very first, is dispatched in that same frame.
  if (!s.hook.Active()) s.hook = Engine::AddHook(FramePhase::Input, Dispatch);
  s.queue.push_back(std::move(q));
}

}  // namespace

Event<> InputSystem::onBackKey;
Event<const std::string&> InputSystem::onKeyDown;
Event<const std::string&> InputSystem::onFileDropped;

void InputSystem::PointerDown(int pointerId, Vector2 screen) {
  Enqueue(Make(Kind::Down, pointerId, screen));
}
void InputSystem::PointerMove(int pointerId, Vector2 screen) {
  Enqueue(Make(Kind::Move, pointerId, screen));
}
void InputSystem::PointerUp(int pointerId, Vector2 screen) {
  Enqueue(Make(Kind::Up, pointerId, screen));
}
void InputSystem::Key(std::string name, bool down) {
  Enqueue(Make(Kind::Key, 0, {}, {}, std::move(name), down));
}
void InputSystem::Scroll(Vector2 screen, Vector2 delta) {
  Enqueue(Make(Kind::Scroll, 0, screen, delta));
}
void InputSystem::ClickPath(std::string path) {
  Enqueue(Make(Kind::Click, 0, {}, {}, std::move(path)));
}

void InputSystem::DropFile(std::string path) {
  Enqueue(Make(Kind::Drop, 0, {}, {}, std::move(path)));
}

void InputSystem::Text(std::string utf8) {
  Enqueue(Make(Kind::Text, 0, {}, {}, std::move(utf8)));
}

bool InputSystem::IsEditingKey(const std::string& name) {
  return name == "backspace" || name == "return" || name == "escape";
}

void InputSystem::SetTextReceiver(TextReceiver receiver) {
  S().textReceiver = std::move(receiver);
}

// One callback is enough to count: a receiver with only `text` still keeps keys from the lanes and
// the back key.
bool InputSystem::HasTextReceiver() {
  const TextReceiver& r = S().textReceiver;
  return r.text || r.editingKey;
}

void InputSystem::SetLaneKeys(LaneKeys keys) {
  State& s = S();
  // Presses under the old keys are released first, and at once, not through the queue: after the
  // assign below nothing remembers where they pressed, and their pointers would stay down.
  for (std::size_t lane = 0; lane < s.heldLanes.size(); ++lane)
    if (s.heldLanes[lane])
      EventSystem::PointerUp(kKeyboardLanePointer + static_cast<int>(lane), *s.heldLanes[lane]);
  s.laneKeys = std::move(keys);
  s.heldLanes.assign(s.laneKeys.size(), std::nullopt);
}
void InputSystem::SetBackKeyBlocked(bool blocked) {
  S().backKeyBlocked = blocked;
}
void InputSystem::SetLaneTouchPoint(LaneTouchPoint touchPoint) {
  S().laneTouchPoint = std::move(touchPoint);
}

// Names must match exactly; if a key is listed twice, the lower lane wins.
int InputSystem::LaneOfKey(const std::string& name) {
  const auto& keys = S().laneKeys;
  for (std::size_t lane = 0; lane < keys.size(); ++lane)
    if (keys[lane] == name) return static_cast<int>(lane);
  return -1;
}

void InputSystem::SetObserver(Observer observer) {
  S().observer = std::move(observer);
}

void InputSystem::Reset() {
  State& s = S();
  s.queue.clear();
  s.dispatching.clear();
  s.laneKeys.clear();
  s.laneTouchPoint = nullptr;
  s.heldLanes.clear();
  s.textReceiver = {};
  s.backKeyBlocked = false;
  onBackKey.Clear();
  onFileDropped.Clear();
  // Also forgets the pointers of lanes still held, so clearing heldLanes above needs no releases.
  EventSystem::Reset();
}

}  // namespace engine
