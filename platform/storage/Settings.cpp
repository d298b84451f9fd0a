#include "platform/storage/Settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/DiskFile.h"

namespace engine {
namespace {

struct Store {
  std::string path;  // empty: not opened
  nlohmann::json values = nlohmann::json::object();
};

Store& S() {
  static Store store;
  return store;
}

const nlohmann::json* Find(std::string_view key) {
  auto it = S().values.find(key);
  return it == S().values.end() ? nullptr : &*it;
}

}  // namespace

void Settings::Open(const std::string& path) {
  S() = Store{path, nlohmann::json::object()};
  FileReadResult read = DiskFile::Read(path);
  if (read.missing) return;
  if (!read.bytes) {
    Log::Error("Settings store not readable, starting empty: " + read.error);
    return;
  }
  nlohmann::json parsed = nlohmann::json::parse(*read.bytes, nullptr, false);
  if (!parsed.is_object()) {
    Log::Error("Settings store damaged, starting empty: " + path);
    return;
  }
  S().values = std::move(parsed);
}

void Settings::Close() {
  S() = Store{};
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  const nlohmann::json* v = Find(key);
  return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

void Settings::SetInt(std::string_view key, int value) {
  S().values[std::string(key)] = value;
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
  const nlohmann::json* v = Find(key);
  return v && v->is_number_float() ? v->get<float>() : defaultValue;
}

void Settings::SetFloat(std::string_view key, float value) {
  S().values[std::string(key)] = static_cast<double>(value);
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  const nlohmann::json* v = Find(key);
  return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void Settings::SetString(std::string_view key, std::string_view value) {
  S().values[std::string(key)] = std::string(value);
}

bool Settings::HasKey(std::string_view key) {
  return Find(key) != nullptr;
}

void Settings::DeleteKey(std::string_view key) {
  S().values.erase(std::string(key));
}

void Settings::DeleteAll() {
  S().values = nlohmann::json::object();
}

IoResult Settings::Save() {
  if (S().path.empty()) return IoResult::Failure("the settings store is not opened");
  return DiskFile::WriteAtomically(S().path, S().values.dump(2) + "\n");
}

}  // namespace engine
