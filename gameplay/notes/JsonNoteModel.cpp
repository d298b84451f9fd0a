/*
 * Turns JSON text into a JsonNoteModel, stopping at the first fault. Parse reads the root figures,
 * then passes each array item to ReadNote, which relies on ReadInt and ReadFloat for its fields.
 * The helpers return false with a reason in error, and Parse turns that into an empty result, so a
 * caller never gets a partly read song.
 */
#include "gameplay/notes/JsonNoteModel.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using nlohmann::json;

// Every read checks the type and range, so that no outside number reaches an out-of-range
// conversion.
template <class Int>
bool ReadInt(const json& object, const char* key, Int& value, std::string& error) {
  const auto it = object.find(key);
  // A missing key counts as success and leaves value untouched, so the caller's initial value is
  // the default.
  if (it == object.end()) return true;
  bool inRange = false;
  // Unsigned values are compared as 64-bit unsigned, because one above the int64 range would not
  // survive the signed branch. For an 8-bit pitch, 127 passes and 300 is refused.
  if (it->is_number_unsigned())
    inRange = it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
  else if (it->is_number_integer())
    inRange = it->get<std::int64_t>() >= std::numeric_limits<Int>::min() &&
              it->get<std::int64_t>() <= std::numeric_limits<Int>::max();
  // A number written with a fraction, even 60.0, is held as floating point and refused here.
  if (!it->is_number_integer() || !inRange) {
    error = fmt::format("\"{}\" must be a whole number from {} to {}, found {}", key,
                        std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), it->dump());
    return false;
  }
  value = it->get<Int>();
  return true;
}

bool ReadFloat(const json& object, const char* key, float& value, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  const double number = it->is_number() ? it->get<double>() : std::nan("");
  // Comparisons with NaN are false, so the negated test refuses non-numbers as well as numbers too
  // large for a float, such as 1e39.
  if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
    error = fmt::format("\"{}\" must be a number within single precision, found {}", key, it->dump());
    return false;
  }
  value = static_cast<float>(number);
  return true;
}

bool ReadNote(const json& object, JsonNoteData& note, std::string& error) {
  if (!object.is_object()) {
    error = "a note is not an object";
    return false;
  }
  if (!ReadInt(object, "pitch", note.pitch, error) ||
      !ReadFloat(object, "timeAppear", note.timeAppear, error) ||
      !ReadFloat(object, "duration", note.duration, error) ||
      !ReadFloat(object, "volume", note.volume, error) ||
      !ReadInt(object, "totalTick", note.totalTick, error) || !ReadInt(object, "block", note.block, error))
    return false;
  const auto subNotes = object.find("notes");
  if (subNotes == object.end()) return true;
  if (!subNotes->is_array()) {
    error = "a note's \"notes\" is not an array";
    return false;
  }
  if (subNotes->empty()) return true;
  const json& last = subNotes->back();
  if (!last.is_object()) {
    error = "a sub-note is not an object";
    return false;
  }
  // A last sub-note without "timeAppear" still sets the field, to 0, unlike an empty "notes"
  // array, which leaves it absent.
  float lastStart = 0.0f;
  if (!ReadFloat(last, "timeAppear", lastStart, error)) return false;
  note.lastSubNoteTimeAppear = lastStart;
  return true;
}

}  // namespace

std::optional<JsonNoteModel> JsonNoteModel::Parse(std::string_view text, std::string& error) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    error = fmt::format("not a JSON note file: {}", e.what());
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "a JSON note file holds one object";
    return std::nullopt;
  }
  JsonNoteModel model;
  if (!ReadInt(root, "offset", model.offset, error) || !ReadInt(root, "BPM", model.BPM, error))
    return std::nullopt;
  const auto notes = root.find("notes");
  if (notes == root.end()) return model;
  if (!notes->is_array()) {
    error = "\"notes\" is not an array";
    return std::nullopt;
  }
  model.notes.reserve(notes->size());
  for (const json& item : *notes) {
    JsonNoteData note;
    // One bad note discards the notes already read.
    if (!ReadNote(item, note, error)) return std::nullopt;
    model.notes.push_back(note);
  }
  return model;
}

}  // namespace game
