/*
 * Turns JSON into a time-ordered list of input events and plays it into InputSystem. The long form
 * (Parse, one object per event) and the compact form (FromRows, one array per row) check each item
 * as they read it, and one bad item refuses the whole script with a message that quotes it. Both
 * end in the constructor, which sorts by time; Pump depends on that order, as it walks the list
 * once with `next_` and stops at the first event not yet due. ToRows writes the compact form back,
 * joining a press and its release into one row where it can.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/input/InputSystem.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/JsonText.h"

namespace engine {
namespace {

using nlohmann::json;

std::optional<InputScriptEvent::Type> TypeOf(const std::string& name) {
  if (name == "down") return InputScriptEvent::Type::Down;
  if (name == "move") return InputScriptEvent::Type::Move;
  if (name == "up") return InputScriptEvent::Type::Up;
  if (name == "key") return InputScriptEvent::Type::Key;
  if (name == "click") return InputScriptEvent::Type::Click;
  if (name == "text") return InputScriptEvent::Type::Text;
  if (name == "drop") return InputScriptEvent::Type::Drop;
  return std::nullopt;
}

// One event, or a message naming what is wrong with it.
std::optional<InputScriptEvent> ReadEvent(const json& j, std::string* error) {
  // `error` is written without a null check, so callers must pass a string; on success it is left
  // as it was.
  auto fail = [&](const std::string& what) {
    *error = what + " in " + j.dump();
    return std::nullopt;
  };
  if (!j.is_object()) return fail("an event is not an object");
  if (!j.contains("t") || !j["t"].is_number()) return fail("no number \"t\"");
  if (!j.contains("type") || !j["type"].is_string()) return fail("no text \"type\"");
  auto type = TypeOf(j["type"].get<std::string>());
  if (!type) return fail("unknown \"type\"");
  InputScriptEvent e;
  e.t = j["t"].get<double>();
  e.type = *type;
  switch (e.type) {
    case InputScriptEvent::Type::Down:
    case InputScriptEvent::Type::Move:
    case InputScriptEvent::Type::Up:
      if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
        return fail("no numbers \"x\" and \"y\"");
      if (j.contains("pointer") && !j["pointer"].is_number_integer())
        return fail("\"pointer\" is not a whole number");
      e.pointer = j.value("pointer", 0);
      e.position = {j["x"].get<float>(), j["y"].get<float>()};
      break;
    case InputScriptEvent::Type::Key:
      if (!j.contains("key") || !j["key"].is_string()) return fail("no text \"key\"");
      if (!j.contains("down") || !j["down"].is_boolean()) return fail("no boolean \"down\"");
      e.key = j["key"].get<std::string>();
      // Named as the window names keys (lower case), so "Escape" is the back key, not a key nobody knows.
      std::transform(e.key.begin(), e.key.end(), e.key.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      e.down = j["down"].get<bool>();
      break;
    case InputScriptEvent::Type::Click:
    case InputScriptEvent::Type::Drop:
      if (!j.contains("path") || !j["path"].is_string()) return fail("no text \"path\"");
      e.path = j["path"].get<std::string>();
      break;
    case InputScriptEvent::Type::Text:
      if (!j.contains("text") || !j["text"].is_string()) return fail("no text \"text\"");
      e.text = j["text"].get<std::string>();
      break;
  }
  return e;
}

// The compact rows' type letters.
const char* LetterOf(InputScriptEvent::Type type) {
  switch (type) {
    case InputScriptEvent::Type::Down:
      return "d";
    case InputScriptEvent::Type::Move:
      return "m";
    case InputScriptEvent::Type::Up:
      return "u";
    case InputScriptEvent::Type::Key:
      return "k";
    case InputScriptEvent::Type::Click:
      return "c";
    case InputScriptEvent::Type::Text:
      return "x";
    case InputScriptEvent::Type::Drop:
      return "f";
  }
  return "?";
}

// Searches through LetterOf so that reading and writing share one table. A new type must be added
// to this list as well as to LetterOf, or its rows are written but refused on reading. The letters
// "t" and "p" are absent because ReadRow handles them first, each standing for two events.
std::optional<InputScriptEvent::Type> TypeOfLetter(const std::string& letter) {
  for (auto type : {InputScriptEvent::Type::Down, InputScriptEvent::Type::Move, InputScriptEvent::Type::Up,
                    InputScriptEvent::Type::Key, InputScriptEvent::Type::Click, InputScriptEvent::Type::Text,
                    InputScriptEvent::Type::Drop})
    if (letter == LetterOf(type)) return type;
  return std::nullopt;
}

// A whole number of milliseconds from 0 up to a day, or none.
std::optional<long long> Milliseconds(const json& v) {
  // 86,400,000. The limit on every single step and hold keeps their running sum far from overflow.
  constexpr long long kDay = 24LL * 60 * 60 * 1000;
  if (!v.is_number_integer()) return std::nullopt;
  const long long ms = v.get<long long>();
  if (ms < 0 || ms > kDay) return std::nullopt;
  return ms;
}

// One row as its event or events (a tap or a key press is two), at `at` milliseconds; false, with
// *error set, when the row is not one.
bool ReadRow(const json& row, long long at, std::vector<InputScriptEvent>& out, std::string* error) {
  auto fail = [&](const std::string& what) {
    *error = what + " in " + row.dump();
    return false;
  };
  // Even the shortest rows, such as [3000, "c", path], have 3 items, so row[1], row[2] and
  // row.back() exist from here on.
  if (!row.is_array() || row.size() < 3) return fail("a row is not an array of at least 3 items");
  const std::string letter = row[1].is_string() ? row[1].get<std::string>() : "";
  InputScriptEvent e;
  e.t = static_cast<double>(at) / 1000.0;
  if (letter == "t" || letter == "p") {  // a tap or a key press: down, then up `hold` ms later
    // Read from the last place before the length is known; the checks below then pin that place to
    // the sixth item of a tap or the fourth of a key press.
    const auto hold = Milliseconds(row.back());
    const bool tap = letter == "t";
    if (tap && (row.size() != 6 || !row[2].is_number_integer() || !row[3].is_number() ||
                !row[4].is_number() || !hold))
      return fail("a tap row is [ms, \"t\", pointer, x, y, hold ms]");
    if (!tap && (row.size() != 4 || !row[2].is_string() || !hold))
      return fail("a key press row is [ms, \"p\", key, hold ms]");
    if (tap) {
      e.type = InputScriptEvent::Type::Down;
      e.pointer = row[2].get<int>();
      e.position = {row[3].get<float>(), row[4].get<float>()};
    } else {
      e.type = InputScriptEvent::Type::Key;
      e.key = row[2].get<std::string>();
      e.down = true;
    }
    // The release copies the pointer and place, or the key, from the press. A first row [300, "t",
    // 0, 200, 700, 83] gives a down at 0.3 s and an up at 0.383 s.
    InputScriptEvent up = e;
    up.t = static_cast<double>(at + *hold) / 1000.0;
    up.type = tap ? InputScriptEvent::Type::Up : InputScriptEvent::Type::Key;
    up.down = false;
    out.push_back(std::move(e));
    out.push_back(std::move(up));
    return true;
  }
  const auto type = TypeOfLetter(letter);
  if (!type) return fail("unknown row type");
  e.type = *type;
  switch (e.type) {
    case InputScriptEvent::Type::Down:
    case InputScriptEvent::Type::Move:
    case InputScriptEvent::Type::Up:
      if (row.size() != 5 || !row[2].is_number_integer() || !row[3].is_number() || !row[4].is_number())
        return fail("a pointer row is [ms, type, pointer, x, y]");
      e.pointer = row[2].get<int>();
      e.position = {row[3].get<float>(), row[4].get<float>()};
      break;
    case InputScriptEvent::Type::Key:
      if (row.size() != 4 || !row[2].is_string() || !row[3].is_number_integer())
        return fail("a key row is [ms, \"k\", key, 1 or 0]");
      e.key = row[2].get<std::string>();
      e.down = row[3].get<int>() != 0;
      break;
    case InputScriptEvent::Type::Click:
    case InputScriptEvent::Type::Text:
    case InputScriptEvent::Type::Drop:
      if (row.size() != 3 || !row[2].is_string())
        return fail("a click, text or dropped-file row is [ms, type, text]");
      (e.type == InputScriptEvent::Type::Text ? e.text : e.path) = row[2].get<std::string>();
      break;
  }
  out.push_back(std::move(e));
  return true;
}

// A position to a tenth of a pixel (finer is below any screen's resolution and only lengthens the
// file), written as a whole number when it is one: "720", not "720.0".
json Tenths(float v) {
  // 719.96 becomes 7200 tenths and is written 720; 200.54 becomes 2005 and is written 200.5.
  const long long tenths = std::llround(static_cast<double>(v) * 10.0);
  if (tenths % 10 == 0) return tenths / 10;
  return static_cast<double>(tenths) / 10.0;
}

// Rounds the time since the start of the script, not since the event before, so rounding errors do
// not add up: 0.0167, 0.0333 and 0.05 s become 17, 33 and 50, written as steps of 17, 16 and 17.
long long MillisecondsOf(const InputScriptEvent& e) {
  return std::llround(e.t * 1000.0);
}

// Whether `up` releases `down` where it pressed, straight after it: the pair is one tap (or key press) row.
bool IsPress(const InputScriptEvent& down, const InputScriptEvent& up) {
  // Places are compared as they will be written, since the row has room for only one: 200.52 and
  // 200.54 both become 200.5 and count as the same place.
  if (down.type == InputScriptEvent::Type::Down && up.type == InputScriptEvent::Type::Up)
    return down.pointer == up.pointer && Tenths(down.position.x) == Tenths(up.position.x) &&
           Tenths(down.position.y) == Tenths(up.position.y);
  return down.type == InputScriptEvent::Type::Key && up.type == InputScriptEvent::Type::Key && down.down &&
         !up.down && down.key == up.key;
}

// Stable, so events at the same moment keep their order; a down and up with a hold of 0 must not
// change places.
void SortByTime(std::vector<InputScriptEvent>& events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.t < b.t; });
}

}  // namespace

InputScript::InputScript(std::vector<InputScriptEvent> events) : events_(std::move(events)) {
  SortByTime(events_);
}

std::optional<InputScript> InputScript::FromRows(const json& rows, std::string* error) {
  if (!rows.is_array()) {
    *error = "the events are not an array of rows";
    return std::nullopt;
  }
  std::vector<InputScriptEvent> events;
  events.reserve(rows.size() * 2);
  long long at = 0;
  for (const json& row : rows) {
    const auto step = row.is_array() && !row.empty() ? Milliseconds(row[0]) : std::nullopt;
    if (!step) {
      *error = "a row does not start with a whole number of milliseconds in " + row.dump();
      return std::nullopt;
    }
    // Summed in whole milliseconds and divided once per event, so a long file gathers no rounding
    // drift. A tap's hold is not added: the next row counts from the press, not the release.
    at += *step;
    if (!ReadRow(row, at, events, error)) return std::nullopt;
  }
  // The constructor's sort matters here: after a tap held for 83 ms, a row with a step of 16
  // describes something that happens before the tap's release but was read after it.
  return InputScript(std::move(events));
}

// `events` must be in time order, as events() returns them: going back in time would give a
// negative step, which FromRows refuses.
json InputScript::ToRows(std::span<const InputScriptEvent> events) {
  json rows = json::array();
  long long previous = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const InputScriptEvent& e = events[i];
    const long long at = MillisecondsOf(e);
    const bool press = i + 1 < events.size() && IsPress(e, events[i + 1]);
    const char* letter = press ? (e.type == InputScriptEvent::Type::Key ? "p" : "t") : LetterOf(e.type);
    json row = json::array({at - previous, letter});
    // For a joined pair this stays the time of the press, matching how FromRows adds up the steps.
    previous = at;
    switch (e.type) {
      case InputScriptEvent::Type::Down:
      case InputScriptEvent::Type::Move:
      case InputScriptEvent::Type::Up:
        row.push_back(e.pointer);
        row.push_back(Tenths(e.position.x));
        row.push_back(Tenths(e.position.y));
        break;
      case InputScriptEvent::Type::Key:
        row.push_back(e.key);
        if (!press) row.push_back(e.down ? 1 : 0);
        break;
      case InputScriptEvent::Type::Click:
      case InputScriptEvent::Type::Drop:
        row.push_back(e.path);
        break;
      case InputScriptEvent::Type::Text:
        row.push_back(e.text);
        break;
    }
    // Steps over the release, which this row now carries as its hold time: a down at 1.25 s and an
    // up at 1.333 s end as 83, and the up gets no row of its own.
    if (press) row.push_back(MillisecondsOf(events[++i]) - at);
    rows.push_back(std::move(row));
  }
  return rows;
}

// The factors multiply into what is stored, so a second call scales the result of the first.
void InputScript::Scale(float x, float y) {
  for (InputScriptEvent& e : events_) e.position = {e.position.x * x, e.position.y * y};
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  const FileReadResult read = DiskFile::Read(path, file_limits::kAnyFile);
  if (!read.bytes) {
    *error = "input script: " + read.error;
    return std::nullopt;
  }
  return Parse(*read.bytes, error);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
  JsonParse<json> parsed = ParseJson<json>(text);
  if (!parsed || !parsed.value->is_array()) {
    *error =
        "an input script is a JSON array of events" + (parsed ? std::string() : " (" + parsed.error + ")");
    return std::nullopt;
  }
  const json& j = *parsed.value;
  std::vector<InputScriptEvent> events;
  for (const json& item : j) {
    auto e = ReadEvent(item, error);
    if (!e) return std::nullopt;
    events.push_back(std::move(*e));
  }
  return InputScript(std::move(events));
}

// Sends each event once, in order: with events at 1.0, 1.2 and 1.5 s, Pump(1.2) sends the first
// two and a following Pump(1.3) none. After a long frame all that is overdue goes out in one call.
// InputSystem only queues what it gets here, so no handler runs inside this loop.
void InputScript::Pump(double time) {
  for (; next_ < events_.size() && events_[next_].t <= time; ++next_) {
    const InputScriptEvent& e = events_[next_];
    switch (e.type) {
      case InputScriptEvent::Type::Down:
        InputSystem::PointerDown(e.pointer, e.position);
        break;
      case InputScriptEvent::Type::Move:
        InputSystem::PointerMove(e.pointer, e.position);
        break;
      case InputScriptEvent::Type::Up:
        InputSystem::PointerUp(e.pointer, e.position);
        break;
      case InputScriptEvent::Type::Key:
        InputSystem::Key(e.key, e.down);
        break;
      case InputScriptEvent::Type::Click:
        InputSystem::ClickPath(e.path);
        break;
      case InputScriptEvent::Type::Text:
        InputSystem::Text(e.text);
        break;
      case InputScriptEvent::Type::Drop:
        InputSystem::DropFile(e.path);
        break;
    }
  }
}

}  // namespace engine
