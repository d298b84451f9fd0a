#pragma once
// One named track of a converted song.
#include <optional>
#include <string>

#include "gameplay/notes/NoteData.h"

namespace game {

struct TrackData {
  std::string trackName;          // the track's name from the file; empty when it has none
  std::optional<NoteList> notes;  // absent until the first AddNote

  // Appends, creating the list on first use.
  void AddNote(NoteRef noteData);
  // The number of notes, 0 when the list is absent.
  int NoteCount() const;
};

}  // namespace game
