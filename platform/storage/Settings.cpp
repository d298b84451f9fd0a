/*
 * Keeps one table of typed values for the whole process as a JSON object in memory, and moves it
 * to and from its file. Getters and setters touch only the table; the two saves dump it to text
 * and hand that to the SettingsWriter, whose worker therefore works on a copy. Open and Close
 * flush the writer first, then replace the whole store. The table has no lock, so callers on
 * several threads must take turns.
 */
#include "platform/storage/Settings.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/DamagedFile.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/JsonFields.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/SettingsWriter.h"

namespace engine {
namespace {

struct Store {
  std::string path;  // empty: not opened
  nlohmann::json values = nlohmann::json::object();
  std::string damagedCopy;
  std::string keepOut;  // why Save must not write: a damaged file is still in the way
};

Store& S() {
  static Store store;
  return store;
}

// At the program's end its destructor writes what is still pending.
SettingsWriter& Writer() {
  static SettingsWriter writer;
  return writer;
}

// The pointer leads into the table: use it before the entry is erased or the table replaced.
const nlohmann::json* Find(std::string_view key) {
  auto it = S().values.find(key);
  return it == S().values.end() ? nullptr : &*it;
}

// The values in the file, or why there are none.
JsonParse<nlohmann::json> ReadStore(const FileReadResult& read) {
  if (!read.bytes) return {std::nullopt, read.error};
  JsonParse<nlohmann::json> parsed = ParseJson<nlohmann::json>(*read.bytes);
  if (parsed && !parsed.value->is_object()) return {std::nullopt, "not a JSON object"};
  return parsed;
}

}  // namespace

void Settings::Open(const std::string& path) {
  // A background save still pending may be for this same path. It has to land before the file is
  // read below, and before temporaries are cleared away, since one of them could be its own.
  Writer().Flush();
  S() = Store{path, nlohmann::json::object(), {}, {}};
  DiskFile::RemoveStaleTemporaries(path);
  const FileReadResult read = DiskFile::Read(path, file_limits::kSettingsStore);
  if (read.missing) return;
  JsonParse<nlohmann::json> parsed = ReadStore(read);
  if (parsed) {
    S().values = std::move(*parsed.value);
    return;
  }
  Log::Error(fmt::format("Settings store damaged, starting empty: {} ({})", path, parsed.error));
  // The values stay usable in memory either way. If the move fails, keepOut makes both saves fail
  // until the next Open or Close, so the damaged file is not overwritten.
  S().damagedCopy = DamagedFile::MoveAside(path);
  if (S().damagedCopy.empty())
    S().keepOut = fmt::format("the damaged settings store {} could not be moved aside", path);
}

void Settings::Close() {
  // Writes only snapshots already posted; values changed since the last save are lost.
  Writer().Flush();
  S() = Store{};
}

const std::string& Settings::DamagedCopy() {
  return S().damagedCopy;
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  const nlohmann::json* v = Find(key);
  // A float such as 3.5 gives the default, not 3.
  if (!v || !v->is_number_integer()) return defaultValue;
  return ReadCounter<int>(S().values, key, defaultValue);
}

void Settings::SetInt(std::string_view key, int value) {
  S().values[std::string(key)] = value;
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
  const nlohmann::json* v = Find(key);
  if (!v || !v->is_number_float()) return defaultValue;
  const double value = v->get<double>();
  // Outside float's range the conversion is undefined.
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()
             ? static_cast<float>(value)
             : defaultValue;
}

void Settings::SetFloat(std::string_view key, float value) {
  // A double holds each finite float exactly, and 1 is dumped as 1.0, so it reads back as a float
  // and GetFloat accepts it. NaN and infinity are dumped as null; GetFloat gives the default for
  // them both before and after a reload.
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

namespace {

// Why the store must not be written now, or the empty text.
std::string Refusal() {
  if (S().path.empty()) return "the settings store is not opened";
  return S().keepOut;
}

std::string Snapshot() {
  // Texts set by the game may hold bytes that are not UTF-8; they are written replaced, not thrown.
  return S().values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

IoResult Settings::Save() {
  if (std::string refused = Refusal(); !refused.empty()) return IoResult::Failure(std::move(refused));
  return Writer().WriteNow(S().path, Snapshot());
}

IoResult Settings::SaveInBackground() {
  if (std::string refused = Refusal(); !refused.empty()) return IoResult::Failure(std::move(refused));
  Writer().Post(S().path, Snapshot());
  // Success here means queued, not written.
  return IoResult::Success();
}

IoResult Settings::FlushSaves() {
  return Writer().Flush();
}

}  // namespace engine
