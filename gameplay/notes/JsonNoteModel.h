#pragma once
// The JSON note file: one object with "offset", "BPM" and "notes". A missing key reads as 0 or
// empty; other keys are ignored; a key of the wrong type is an error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/notes/JsonNoteData.h"

namespace game {

struct JsonNoteModel {
  std::int32_t offset = 0;  // milliseconds added to the start of every top-level note
  std::int32_t BPM = 0;
  std::vector<JsonNoteData> notes;

  // Parses the text (which must start with "{"); none, with the reason in error, when it cannot.
  static std::optional<JsonNoteModel> Parse(std::string_view text, std::string& error);
};

}  // namespace game
