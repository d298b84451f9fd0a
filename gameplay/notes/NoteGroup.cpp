/*
 * Creates note groups with or without a note list, and silent twins that share their main note.
 */
#include "gameplay/notes/NoteGroup.h"

namespace game {

NoteGroup::NoteGroup(bool needNewListNotes) {
  if (needNewListNotes) notes.emplace();
}

void NoteGroup::AddMainNote(NoteRef note) {
  mainNote = std::move(note);
}

NoteGroup NoteGroup::CloneSilence(const NoteRef& note) {
  NoteGroup twin(true);
  twin.mainNote = note;
  twin.timeAppearGroup = note->timeAppear;
  return twin;
}

}  // namespace game
