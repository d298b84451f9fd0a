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
  return std::nullopt;
}

// One event, or a message naming what is wrong with it.
std::optional<InputScriptEvent> ReadEvent(const json& j, std::string* error) {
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
  }
  return "?";
}

std::optional<InputScriptEvent::Type> TypeOfLetter(const std::string& letter) {
  for (auto type : {InputScriptEvent::Type::Down, InputScriptEvent::Type::Move, InputScriptEvent::Type::Up,
                    InputScriptEvent::Type::Key, InputScriptEvent::Type::Click, InputScriptEvent::Type::Text})
    if (letter == LetterOf(type)) return type;
  return std::nullopt;
}

std::optional<InputScriptEvent> ReadRow(const json& row, std::string* error) {
  auto fail = [&](const std::string& what) {
    *error = what + " in " + row.dump();
    return std::nullopt;
  };
  if (!row.is_array() || row.size() < 3) return fail("a row is not an array of at least 3 items");
  if (!row[0].is_number_integer() || row[0].get<long long>() < 0)
    return fail("the row's time is not a whole number of milliseconds");
  const auto type = row[1].is_string() ? TypeOfLetter(row[1].get<std::string>()) : std::nullopt;
  if (!type) return fail("unknown row type");
  InputScriptEvent e;
  e.t = static_cast<double>(row[0].get<long long>()) / 1000.0;
  e.type = *type;
  switch (e.type) {
    case InputScriptEvent::Type::Down:
    case InputScriptEvent::Type::Move:
    case InputScriptEvent::Type::Up:
      if (row.size() != 5 || !row[2].is_number_integer() || !row[3].is_number() || !row[4].is_number())
        return fail("a pointer row is [t, type, pointer, x, y]");
      e.pointer = row[2].get<int>();
      e.position = {row[3].get<float>(), row[4].get<float>()};
      break;
    case InputScriptEvent::Type::Key:
      if (row.size() != 4 || !row[2].is_string() || !row[3].is_number_integer())
        return fail("a key row is [t, \"k\", key, 1 or 0]");
      e.key = row[2].get<std::string>();
      e.down = row[3].get<int>() != 0;
      break;
    case InputScriptEvent::Type::Click:
    case InputScriptEvent::Type::Text:
      if (row.size() != 3 || !row[2].is_string()) return fail("a click or text row is [t, type, text]");
      (e.type == InputScriptEvent::Type::Click ? e.path : e.text) = row[2].get<std::string>();
      break;
  }
  return e;
}

// A position to a tenth of a pixel: finer is below any screen's resolution and only lengthens the file.
double Tenths(float v) {
  return static_cast<double>(std::lround(static_cast<double>(v) * 10.0)) / 10.0;
}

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
  events.reserve(rows.size());
  for (const json& row : rows) {
    auto e = ReadRow(row, error);
    if (!e) return std::nullopt;
    events.push_back(std::move(*e));
  }
  return InputScript(std::move(events));
}

json InputScript::ToRows(std::span<const InputScriptEvent> events) {
  json rows = json::array();
  for (const InputScriptEvent& e : events) {
    json row = json::array({std::llround(e.t * 1000.0), LetterOf(e.type)});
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
        row.push_back(e.down ? 1 : 0);
        break;
      case InputScriptEvent::Type::Click:
        row.push_back(e.path);
        break;
      case InputScriptEvent::Type::Text:
        row.push_back(e.text);
        break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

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
    }
  }
}

}  // namespace engine
