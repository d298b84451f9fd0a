#include "platform/input/InputScript.h"

#include <algorithm>
#include <cctype>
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

}  // namespace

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
  InputScript script;
  for (const json& item : j) {
    auto e = ReadEvent(item, error);
    if (!e) return std::nullopt;
    script.events_.push_back(std::move(*e));
  }
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.t < b.t; });
  return script;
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
      case InputScriptEvent::Type::Drop:
        InputSystem::DropFile(e.path);
        break;
    }
  }
}

}  // namespace engine
