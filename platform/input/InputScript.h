#pragma once
// Scripted input for tests and demos (--input FILE): a JSON array of events in window pixels,
//   {"t": 1.25, "type": "down"|"move"|"up", "pointer": 0, "x": 200, "y": 700}
//   {"t": 2.0, "type": "key", "key": "f", "down": true}
//   {"t": 3.0, "type": "click", "path": "Canvas/Skip"}
//   {"t": 3.5, "type": "text", "text": "be"}   (typed into the focused text field)
//   {"t": 4.0, "type": "drop", "path": "F.mid"}  (a file or folder dropped on the window)
// played in time order (events of equal time in file order).
//
// The same events also have a compact form, one short array per row, for files that hold many of
// them (a replay: a 3-minute run is some 3000 events). Each row starts with the milliseconds since
// the row before it (the first: since 0):
//   [1250, "d", 0, 200.5, 700] [16, "m", ...] [17, "u", ...]   pointer down/move/up, x, y
//   [300, "t", 0, 200, 700, 83]   a tap: down, then up at the same place 83 ms later
//   [2000, "k", "f", 1]   key, 1 down, 0 up;   [40, "p", "f", 50]   a key pressed for 50 ms
//   [3000, "c", "Canvas/Skip"]   [3500, "x", "be"]   [4000, "f", "song.mid"]   click, text, a dropped file
// A tap or key-press row is written only for a release that directly follows its press, so the
// events read back in the order they were written.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct InputScriptEvent {
  enum class Type { Down, Move, Up, Key, Click, Text, Drop };
  double t = 0.0;
  Type type = Type::Down;
  int pointer = 0;
  Vector2 position;
  std::string key;
  bool down = false;
  std::string path;
  std::string text;
};

class InputScript {
 public:
  // The script in a file or a text; none (and *error set) when it cannot be read.
  static std::optional<InputScript> Load(const std::string& path, std::string* error);
  static std::optional<InputScript> Parse(std::string_view json, std::string* error);
  // The compact form: an array of rows; none (and *error set) when a row is not one.
  static std::optional<InputScript> FromRows(const nlohmann::json& rows, std::string* error);
  static nlohmann::json ToRows(std::span<const InputScriptEvent> events);
  explicit InputScript(std::vector<InputScriptEvent> events = {});

  // Every position scaled by these factors (a script made for another surface size).
  void Scale(float x, float y);

  // Hands the InputSystem every event due by `time` (seconds of game time) not injected yet.
  void Pump(double time);
  bool Finished() const { return next_ >= events_.size(); }
  const std::vector<InputScriptEvent>& events() const { return events_; }

 private:
  std::vector<InputScriptEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace engine
