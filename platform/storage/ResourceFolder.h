#pragma once
// Where the game's resources are, when the command line does not say: a program run from the build
// tree it was built in uses the source tree's assets/; an installed copy uses <prefix>/share/lanesong,
// found from the program's own folder (bin/../share/lanesong), so a copy installed under any prefix
// finds its own. A folder counts only when it holds config/settings.json.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ResourceFolderSearch {
  std::optional<std::string> folder;  // absolute
  std::string error;                  // one line for the user when there is none
};

class ResourceFolder {
 public:
  // `given` is the folder the user named (empty: none); `programFolder` the running program's folder.
  static ResourceFolderSearch Find(const std::string& given, const std::string& programFolder);
  // The folders looked at, in order, when none is given.
  static std::vector<std::string> Candidates(const std::string& programFolder);
  // The running program's folder (from /proc/self/exe); empty when it cannot be read.
  static std::string ProgramFolder();
};

}  // namespace engine
