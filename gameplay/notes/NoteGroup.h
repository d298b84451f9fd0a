#pragma once
// One tile's worth of notes: the main note places and sizes the tile, the list sounds on a tap.
#include <optional>

#include "gameplay/notes/NoteData.h"

namespace game {

struct NoteGroup {
  float timeAppearGroup = 0.0f;   // seconds; the sound player delays each note from here; 0 = not set
  NoteRef mainNote;               // shared; its timeAppear places the tile, its totalTick sizes it
  std::optional<NoteList> notes;  // what sounds on a tap; absent for backing-track songs

  NoteGroup() = default;
  // needNewListNotes: start with an empty notes list (true) or none (false).
  explicit NoteGroup(bool needNewListNotes);

  void AddMainNote(NoteRef note);
  // A silent twin: empty notes, mainNote = the very same note object, timeAppearGroup = its start.
  static NoteGroup CloneSilence(const NoteRef& note);
};

}  // namespace game
