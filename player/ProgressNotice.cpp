/*
 * Builds the start-up message about progress that could not be read or cannot be saved, and breaks
 * it into short lines. Text takes the facts as arguments and TakeForThisStart gathers them from
 * the running game; both choose the wording in Sentence and lay it out with Wrap. One message is
 * given at most: a kept copy comes before a read-only folder, and the record's copy before the
 * settings'.
 */
#include "player/ProgressNotice.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Settings.h"
#include "player/UserDataHelper.h"

namespace game {

namespace {

// The notice in one line, naming the kept copy by its file name.
std::string Sentence(const std::string& damagedRecord, const std::string& damagedSettings,
                     bool dataFolderWritable) {
  const std::string& copy = damagedRecord.empty() ? damagedSettings : damagedRecord;
  if (!copy.empty())
    return "Your saved progress could not be read. A copy was kept: " +
           std::filesystem::path(copy).filename().string();
  if (!dataFolderWritable) return "Your progress cannot be saved: the data folder is read-only.";
  return {};
}

}  // namespace

std::string ProgressNotice::Text(const std::string& damagedRecord, const std::string& damagedSettings,
                                 bool dataFolderWritable) {
  return Wrap(Sentence(damagedRecord, damagedSettings, dataFolderWritable));
}

std::string ProgressNotice::TakeForThisStart() {
  static bool told = false;
  if (told) return {};
  // Set before anything is looked up, so a call with nothing to tell also uses up the run's one
  // notice. Call it after UserDataHelper::Init, which is what fills in DamagedCopy.
  told = true;
  const std::string record =
      UserDataHelper::instance ? UserDataHelper::instance->DamagedCopy() : std::string();
  const std::string& folder = engine::AppInfo::DataFolder();
  const std::string sentence =
      Sentence(record, engine::Settings::DamagedCopy(), ::access(folder.c_str(), W_OK) == 0);
  if (sentence.empty()) return {};
  engine::Log::Warning("Told the player: " + sentence);
  return Wrap(sentence);
}

std::string ProgressNotice::Wrap(const std::string& text, std::size_t line) {
  std::string out, current;
  auto endLine = [&] {
    if (current.empty()) return;
    out += (out.empty() ? "" : "\n") + current;
    current.clear();
  };
  // Where a long word may end a line that has `room` characters left: after its last dot or dash
  // within them, or (on a line of its own) at the room's end; npos when it starts the next line.
  auto cutFor = [](const std::string& word, std::size_t room, bool ownLine) {
    // Searching up to room - 1 keeps the dot or dash itself on the line. A room of 0 is handled
    // apart because the unsigned subtraction would wrap and search the whole word.
    const std::size_t cut = room == 0 ? std::string::npos : word.find_last_of(".-", room - 1);
    if (cut != std::string::npos) return cut + 1;
    return ownLine ? room : std::string::npos;
  };
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t space = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, space - at);
    at = space + 1;
    if (word.empty()) continue;
    // The 1 is the joining space. At 27, "Your saved progress could" has 25 characters, and "not"
    // would make 29, so it starts the next line.
    if (!current.empty() && current.size() + 1 + word.size() > line) {
      // The min stops the unsigned subtraction at 0 when the line is already full.
      const std::size_t room = line - std::min(line, current.size() + 1);
      // Only a word too long for any line is split here; others move down whole.
      const std::size_t cut = word.size() > line ? cutFor(word, room, false) : std::string::npos;
      if (cut != std::string::npos) {
        current += " " + word.substr(0, cut);
        word.erase(0, cut);
      }
      endLine();
    }
    // `current` is empty here, as a longer word has always ended the line above. Each pass must
    // shorten the word, so `line` has to be at least 1; 40 letters without a dot or dash become 27
    // and 13.
    while (word.size() > line) {
      current = word.substr(0, cutFor(word, line, true));
      word.erase(0, current.size());
      endLine();
    }
    current += (current.empty() ? "" : " ") + word;
  }
  endLine();
  return out;
}

}  // namespace game
