#pragma once
// The one-time word to the player about saved progress at start: a record or settings store that
// could not be read was moved aside (and where the copy is), or the data folder cannot be written.
#include <cstddef>
#include <string>

namespace game {

class ProgressNotice {
 public:
  // The notice's popup lays its message out as given (no wrap), about this many characters to a
  // line (760 canvas units at 48), and has room for four lines when it has no title; so the notice
  // brings its own line breaks and is its own heading.
  static constexpr std::size_t kLineCharacters = 27;

  // The notice for this start, or the empty text when all is well. `damagedRecord` and
  // `damagedSettings` are where the unreadable files were moved (empty: not moved); the notice
  // names the copy by its file name (the log has the whole path) and comes wrapped.
  static std::string Text(const std::string& damagedRecord, const std::string& damagedSettings,
                          bool dataFolderWritable);
  // The same from the record owner, the settings store and the data folder of this run; empty
  // after the first call of a run, so the player is told once.
  static std::string TakeForThisStart();
  // `text` in lines of at most `line` characters, broken at spaces; a longer word (a file name) is
  // broken after a dot or a dash where it can be, else where the line ends.
  static std::string Wrap(const std::string& text, std::size_t line = kLineCharacters);
};

}  // namespace game
