#pragma once
// The one-time word to the player about saved progress at start: a record or settings store that
// could not be read was moved aside (and where the copy is), or the data folder cannot be written.
#include <string>

namespace game {

class ProgressNotice {
 public:
  // The notice for this start, or the empty text when all is well. `damagedRecord` and
  // `damagedSettings` are where the unreadable files were moved (empty: not moved).
  static std::string Text(const std::string& damagedRecord, const std::string& damagedSettings,
                          bool dataFolderWritable);
  // The same from the record owner, the settings store and the data folder of this run; empty
  // after the first call of a run, so the player is told once.
  static std::string TakeForThisStart();
};

}  // namespace game
