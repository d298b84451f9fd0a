#pragma once
// Scripted input for tests and demos (--input FILE): a JSON array of events in window pixels,
//   {"t": 1.25, "type": "down"|"move"|"up", "pointer": 0, "x": 200, "y": 700}
//   {"t": 2.0, "type": "key", "key": "f", "down": true}
//   {"t": 3.0, "type": "click", "path": "Canvas/Skip"}
//   {"t": 3.5, "type": "text", "text": "be"}   (typed into the focused text field)
//   {"t": 4.0, "type": "drop", "path": "F.mid"}  (a file or folder dropped on the window)
// played in time order (events of equal time in file order).
#include <optional>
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

  // Hands the InputSystem every event due by `time` (seconds of game time) not injected yet.
  void Pump(double time);
  bool Finished() const { return next_ >= events_.size(); }

 private:
  std::vector<InputScriptEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace engine
