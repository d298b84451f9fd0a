/*
 * Creates the note list on the first append; an absent list counts as zero.
 */
#include "gameplay/notes/TrackData.h"

namespace game {

void TrackData::AddNote(NoteRef noteData) {
  if (!notes) notes.emplace();
  notes->push_back(std::move(noteData));
}

int TrackData::NoteCount() const {
  return notes ? static_cast<int>(notes->size()) : 0;
}

}  // namespace game
