#pragma once
// Where input enters the game. The window host, the headless script runner and tests inject
// pointer, key, scroll and click input here; it is dispatched to the EventSystem in the
// BeginFrame phase of the next frame, in arrival order, and then every held pointer is hit-tested
// again (the world may have moved under it).
//
// Keyboard lanes: each lane key the game names (SetLaneKeys; none until it does) is its own pointer
// (kKeyboardLanePointer + lane). Pressing it presses that pointer at the screen point the game
// names for the lane (SetLaneTouchPoint); holding it holds the press; releasing it releases there.
// So keyboard play goes through exactly the path a finger takes. Escape raises onBackKey.
//
// Typed text: while a text receiver is set (a text field has focus), typed text goes to it and
// the editing keys (kEditingKeys) are its own; every other key is swallowed, since typing is
// not playing. With no receiver, typed text is dropped with a warning.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/input/InputScript.h"

namespace engine {

class InputSystem {
 public:
  static constexpr int kKeyboardLanePointer = 100;
  // One key name per lane, lane 0 first.
  using LaneKeys = std::vector<std::string>;
  // The screen point a lane key presses, or none to ignore the key.
  using LaneTouchPoint = std::function<std::optional<Vector2>(int lane)>;

  static void PointerDown(int pointerId, Vector2 screen);
  static void PointerMove(int pointerId, Vector2 screen);
  static void PointerUp(int pointerId, Vector2 screen);
  // A key by its lower-case name ("d", "escape", "space"); down true on press, false on release.
  static void Key(std::string name, bool down);
  static void Scroll(Vector2 screen, Vector2 delta);
  // A click on the UI object at that path of names ("Canvas/Skip").
  static void ClickPath(std::string path);
  // Typed UTF-8 text (the window's text input, a script's "text" event).
  static void Text(std::string utf8);
  // A file or folder dropped on the window (its path), handed to onFileDropped in the input phase.
  static void DropFile(std::string path);

  // The keys a focused text field takes in place of their usual meaning.
  static bool IsEditingKey(const std::string& name);
  struct TextReceiver {
    std::function<void(const std::string& utf8)> text;
    std::function<void(const std::string& key)> editingKey;  // on press only
  };
  // Sets where typed text goes; an empty receiver (no functions) gives the keys back to play.
  static void SetTextReceiver(TextReceiver receiver);
  static bool HasTextReceiver();

  // Names the lane keys; a key held at that moment is released first.
  static void SetLaneKeys(LaneKeys keys);
  static void SetLaneTouchPoint(LaneTouchPoint touchPoint);
  // The lane a key name plays, or -1.
  static int LaneOfKey(const std::string& name);

  // Escape (and the mouse's back button, through the host).
  static Event<> onBackKey;
  // A key pressed that is no lane's, no back key and not typed into a field (F12: the developer
  // panel), by its lower-case name.
  static Event<const std::string&> onKeyDown;
  static Event<const std::string&> onFileDropped;
  // While blocked, Escape raises nothing: a layer that takes every input is up (a full-screen ad).
  static void SetBackKeyBlocked(bool blocked);

  // Sees every pointer, key, click and text event as it is dispatched (in the frame the game sees
  // it; t is left 0), so a run's input can be kept and played again; null for none.
  using Observer = std::function<void(const InputScriptEvent&)>;
  static void SetObserver(Observer observer);

  // Drops queued input, key state and the lane keys (tests, a new run).
  static void Reset();
};

}  // namespace engine
