/*
 * Builds JSON text by appending to a string the caller owns; a note list is written note by note,
 * and float fields share one formatter so that non-finite values become null.
 */
#include "gameplay/notes/NoteJson.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace game {

void NoteJson::AppendFloat(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  const std::string text = fmt::format("{}", value);  // shortest text that reads back exactly
  out += text;
  // 3 prints as "3" and becomes "3.0", while "0.5" and "1e+20" already read as floating point and
  // stay as they are.
  if (text.find_first_of(".e") == std::string::npos) out += ".0";
}

void NoteJson::AppendString(std::string& out, std::string_view text) {
  // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw.
  out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void NoteJson::AppendNote(std::string& out, const NoteData& note) {
  out += fmt::format("{{\"pitch\": {}, \"timeAppear\": ", note.pitch);
  AppendFloat(out, note.timeAppear);
  out += ", \"duration\": ";
  AppendFloat(out, note.duration);
  out += ", \"volume\": ";
  AppendFloat(out, note.volume);
  out += fmt::format(", \"totalTick\": {}}}", note.totalTick);
}

void NoteJson::AppendNotes(std::string& out, const NoteList* notes) {
  if (!notes) {
    out += "null";
    return;
  }
  out += '[';
  for (std::size_t i = 0; i < notes->size(); ++i) {
    if (i) out += ", ";
    AppendNote(out, *(*notes)[i]);
  }
  out += ']';
}

}  // namespace game
