#pragma once
// One note object of a JSON note file.
#include <cstdint>
#include <optional>

namespace game {

struct JsonNoteData {
  std::uint8_t pitch = 0;
  float timeAppear = 0.0f;  // seconds, before the file's "offset" is added
  float duration = 0.0f;
  float volume = 0.0f;
  std::int32_t totalTick = 0;  // at 480 ticks per quarter note
  std::int32_t block = 0;      // notes whose block is above 2 are left out
  // "notes": of the sub-notes only the last one's "timeAppear" is read (it gives the duration);
  // absent when the note has no sub-notes.
  std::optional<float> lastSubNoteTimeAppear;
};

}  // namespace game
