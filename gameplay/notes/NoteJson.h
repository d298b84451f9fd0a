#pragma once
// JSON text for notes and songs, with every single-precision value printed so that it reads back
// to the same float (shortest form, "1.0" rather than "1").
#include <string>
#include <string_view>

#include "gameplay/notes/NoteData.h"

namespace game {

class NoteJson {
 public:
  // A float as a JSON number; null when it is not finite (JSON has no infinity).
  static void AppendFloat(std::string& out, float value);
  static void AppendString(std::string& out, std::string_view text);
  // {"pitch": ..., "timeAppear": ..., "duration": ..., "volume": ..., "totalTick": ...}
  static void AppendNote(std::string& out, const NoteData& note);
  // [note, ...], or null when the list is absent.
  static void AppendNotes(std::string& out, const NoteList* notes);
};

}  // namespace game
