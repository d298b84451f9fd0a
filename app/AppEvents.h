#pragma once
// The events of an input script (--input) that are not input: the app going to the background and
// back {"t": 2.0, "type": "pause", "paused": true}, and a push message from the server
// {"t": 3.0, "type": "push", "from": "S"}. Split takes them out of the script's JSON and leaves
// the rest for the input script.
#include <optional>
#include <string>
#include <vector>

namespace app {

class AppEvents {
 public:
  struct Event {
    double t = 0.0;
    bool pause = false;  // else a push message
    bool paused = false;
    std::string from;
  };

  // None (and *error set) when an app event is malformed; *rest gets the other events' JSON.
  static std::optional<AppEvents> Split(const std::string& json, std::string* rest, std::string* error);

  // Runs every event due by `time` (seconds of game time) not run yet.
  void Pump(double time);

 private:
  std::vector<Event> events_;
  std::size_t next_ = 0;
};

}  // namespace app
