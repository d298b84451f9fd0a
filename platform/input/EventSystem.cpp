/*
 * Tracks each pointer from press to release and turns its input into calls on component handlers.
 * A hit test asks the raycasters in priority order, and the object it finds is where the search
 * for a handler starts, going up the parents. PointerDown records what was hit, PointerMove
 * derives hover and drag from that record, and PointerUp settles click, end of drag and exit, then
 * clears it. One static State holds the pointers and raycasters for all callers, and a move or
 * release for a pointer that is not down does nothing.
 */
#include "platform/input/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/WorldRaycaster.h"

namespace engine {
namespace {

struct PointerState {
  PointerEventData data;
  Ref<GameObject> pressHit;  // what the press landed on
  Ref<GameObject> press;     // the object whose handlers got the down
  Ref<GameObject> enter;     // what is under the pointer now
  Ref<GameObject> drag;      // the object receiving drag events
  bool down = false;
};

struct State {
  // Room for the mouse, ten fingers and the lane keys: a handler that presses another pointer
  // never moves the state of the one being handled.
  static constexpr std::size_t kPointerRoom = 32;
  State() { pointers.reserve(kPointerRoom); }
  WorldRaycaster world;
  std::vector<Raycaster*> raycasters{&world};
  std::vector<PointerState> pointers;  // reused: no allocation once every pointer was seen
};

State& S() {
  static State state;
  return state;
}

// A disabled handler does not count, so the search in HandlerObject passes on to the parent.
template <class Handler>
bool HasHandler(const GameObject* go) {
  for (const auto& c : go->components())
    if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The nearest object from `go` up its hierarchy that has an enabled handler of that kind.
template <class Handler>
GameObject* HandlerObject(GameObject* go) {
  for (; go; go = go->transform().parent() ? go->transform().parent()->gameObject() : nullptr)
    if (!go->destroyed() && HasHandler<Handler>(go)) return go;
  return nullptr;
}

// Calls every enabled handler of that kind on the nearest object that has one and returns that
// object; parents above it hear nothing. Enabled is checked again before each call, so a component
// that an earlier handler switched off is skipped.
template <class Handler, class Call>
GameObject* Execute(GameObject* hit, Call call) {
  GameObject* target = HandlerObject<Handler>(hit);
  if (!target) return nullptr;
  for (const auto& c : target->components()) {
    auto* handler = dynamic_cast<Handler*>(c.get());
    if (handler && c->isActiveAndEnabled()) call(*handler);
  }
  return target;
}

PointerState& Pointer(int id) {
  auto& pointers = S().pointers;
  for (auto& p : pointers)
    if (p.data.pointerId == id) return p;
  PointerState& p = pointers.emplace_back();
  p.data.pointerId = id;
  return p;
}

PointerState* HeldPointer(int id) {
  for (auto& p : S().pointers)
    if (p.data.pointerId == id && p.down) return &p;
  return nullptr;
}

// Handlers are given only `data`, so this must run after press or enter changes and before the
// next call.
void SyncData(PointerState& p) {
  p.data.pointerPress = p.press.Get();
  p.data.pointerEnter = p.enter.Get();
}

void UpdateHover(PointerState& p) {
  GameObject* hit = EventSystem::Raycast(p.data.position);
  // Hits are compared, not handlers: sliding between two children of one button, neither with
  // handlers of its own, sends that button an exit and then an enter.
  if (hit == p.enter.Get()) return;
  GameObject* old = p.enter.Get();
  // Stored before the calls, so during OnPointerExit pointerEnter already names the new object.
  p.enter = Ref<GameObject>(hit);
  SyncData(p);
  if (old) Execute<IPointerExitHandler>(old, [&](auto& h) { h.OnPointerExit(p.data); });
  if (hit) Execute<IPointerEnterHandler>(hit, [&](auto& h) { h.OnPointerEnter(p.data); });
}

}  // namespace

Event<PointerEventData&> EventSystem::onBackgroundPointerDown;

void EventSystem::AddRaycaster(Raycaster* raycaster) {
  auto& list = S().raycasters;
  if (std::find(list.begin(), list.end(), raycaster) != list.end()) return;
  list.push_back(raycaster);
  std::stable_sort(list.begin(), list.end(),
                   [](Raycaster* a, Raycaster* b) { return a->priority() > b->priority(); });
}

void EventSystem::RemoveRaycaster(Raycaster* raycaster) {
  std::erase(S().raycasters, raycaster);
}

GameObject* EventSystem::Raycast(Vector2 screen) {
  for (Raycaster* r : S().raycasters)
    if (GameObject* hit = r->Raycast(screen)) return hit;
  return nullptr;
}

void EventSystem::PointerDown(int pointerId, Vector2 screen) {
  PointerState& p = Pointer(pointerId);
  if (p.down) PointerUp(pointerId, p.data.position);  // a lost release: end the old press first
  p.down = true;
  p.data.position = p.data.pressPosition = screen;
  p.data.delta = {};
  p.data.dragging = false;
  GameObject* hit = Raycast(screen);
  p.pressHit = Ref<GameObject>(hit);
  p.enter = Ref<GameObject>(hit);
  p.drag = nullptr;
  GameObject* press = hit ? HandlerObject<IPointerDownHandler>(hit) : nullptr;
  // A button with only a click handler still becomes pointerPress, though no down is sent to it.
  if (hit && !press) press = HandlerObject<IPointerClickHandler>(hit);
  p.press = Ref<GameObject>(press);
  SyncData(p);
  if (!hit) {
    onBackgroundPointerDown.Invoke(p.data);
    return;
  }
  Execute<IPointerDownHandler>(hit, [&](auto& h) { h.OnPointerDown(p.data); });
}

void EventSystem::PointerMove(int pointerId, Vector2 screen) {
  PointerState* p = HeldPointer(pointerId);
  if (!p) return;  // only pressed pointers act: a hovering mouse taps nothing
  p->data.delta = screen - p->data.position;
  p->data.position = screen;
  UpdateHover(*p);
  // Measured from the press, not the last move: from (100, 100) to (106, 108) is 10 pixels and
  // starts a drag, with OnBeginDrag and OnDrag in the same move. Without a drag handler `dragging`
  // stays false, so the release can still click.
  if (!p->data.dragging && (screen - p->data.pressPosition).Length() >= kDragThreshold) {
    if (GameObject* hit = p->pressHit.Get()) {
      p->drag = Ref<GameObject>(HandlerObject<IDragHandler>(hit));
      if (p->drag) {
        p->data.dragging = true;
        SyncData(*p);
        Execute<IBeginDragHandler>(p->drag.Get(), [&](auto& h) { h.OnBeginDrag(p->data); });
      }
    }
  }
  if (p->data.dragging && p->drag) Execute<IDragHandler>(p->drag.Get(), [&](auto& h) { h.OnDrag(p->data); });
}

void EventSystem::PointerUp(int pointerId, Vector2 screen) {
  PointerState* p = HeldPointer(pointerId);
  if (!p) return;
  p->data.delta = screen - p->data.position;
  p->data.position = screen;
  // Cleared before any handler runs, so IsPointerDown and HeldPointerCount already treat the
  // pointer as released.
  p->down = false;
  SyncData(*p);
  if (GameObject* hit = p->pressHit.Get())
    Execute<IPointerUpHandler>(hit, [&](auto& h) { h.OnPointerUp(p->data); });
  GameObject* releasedOver = Raycast(screen);
  // Press and release may hit different objects as long as the same click handler is nearest above
  // both: pressing a button's label and releasing on its icon clicks the button.
  GameObject* clickTarget = releasedOver ? HandlerObject<IPointerClickHandler>(releasedOver) : nullptr;
  if (!p->data.dragging && clickTarget && p->pressHit &&
      clickTarget == HandlerObject<IPointerClickHandler>(p->pressHit.Get()))
    Execute<IPointerClickHandler>(clickTarget, [&](auto& h) { h.OnPointerClick(p->data); });
  if (p->data.dragging && p->drag)
    Execute<IEndDragHandler>(p->drag.Get(), [&](auto& h) { h.OnEndDrag(p->data); });
  if (GameObject* old = p->enter.Get())
    Execute<IPointerExitHandler>(old, [&](auto& h) { h.OnPointerExit(p->data); });
  p->enter = nullptr;
  p->press = nullptr;
  p->pressHit = nullptr;
  p->drag = nullptr;
  p->data.dragging = false;
}

void EventSystem::Scroll(Vector2 screen, Vector2 delta) {
  GameObject* hit = Raycast(screen);
  if (!hit) return;
  PointerEventData data;
  data.position = screen;
  data.scrollDelta = delta;
  data.pointerEnter = hit;
  Execute<IScrollHandler>(hit, [&](auto& h) { h.OnScroll(data); });
}

bool EventSystem::Click(GameObject* target) {
  if (!target) return false;
  PointerEventData data;
  data.pointerEnter = data.pointerPress = target;
  return Execute<IPointerClickHandler>(target, [&](auto& h) { h.OnPointerClick(data); }) != nullptr;
}

// Position and delta stay as they are, so this sends no drag, only exit and enter.
void EventSystem::RefreshHeldPointers() {
  for (auto& p : S().pointers)
    if (p.down) UpdateHover(p);
}

bool EventSystem::IsPointerDown(int pointerId) {
  return HeldPointer(pointerId) != nullptr;
}

int EventSystem::HeldPointerCount() {
  return static_cast<int>(
      std::count_if(S().pointers.begin(), S().pointers.end(), [](auto& p) { return p.down; }));
}

void EventSystem::Reset() {
  State& s = S();
  // Presses still held end here without an up, exit or end of drag.
  s.pointers.clear();
  s.raycasters = {&s.world};
  onBackgroundPointerDown.Clear();
}

}  // namespace engine
