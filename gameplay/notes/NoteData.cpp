/*
 * Compares a note's start with a given time and makes placeholder notes.
 */
#include "gameplay/notes/NoteData.h"

#include <cmath>

namespace game {

bool NoteData::IsSameTimeAppear(float time, float timeBreak) const {
  return std::fabs(timeAppear - time) <= timeBreak;
}

NoteRef NoteData::GetNoteNormal(std::int32_t totalTick, float tickDuration) {
  auto note = std::make_shared<NoteData>();
  note->pitch = 60;
  note->volume = 1.0f;
  note->totalTick = totalTick;
  // For example, 480 ticks at 0.001 seconds each last 0.48 seconds.
  note->duration = static_cast<float>(totalTick) * tickDuration;
  note->timeAppear = -1.0f;
  return note;
}

}  // namespace game
