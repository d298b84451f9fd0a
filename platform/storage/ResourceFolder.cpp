/*
 * Chooses the folder of game resources: the one the user named, or else the first candidate
 * derived from the program's folder that holds the marker file. Find does not call ProgramFolder
 * itself, so its result has to be passed in.
 */
#include "platform/storage/ResourceFolder.h"

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file every resources folder has; a folder without it is some other "assets".
constexpr const char* kMarker = "config/settings.json";

bool HoldsResources(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / kMarker, ec);
}

// The tail of the path need not exist. On an error the path is only made absolute and tidied as
// text, with symlinks left unresolved.
fs::path Canonical(const fs::path& path) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::absolute(path, ec).lexically_normal() : canonical;
}

// Compares whole path elements, not characters: against /a/build, /a/build/bin gives "bin" and is
// inside, while /a/build2 gives "../build2" and is not. The folder itself gives "." and counts as
// inside.
bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = Canonical(path).lexically_relative(Canonical(folder));
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::vector<std::string> ResourceFolder::Candidates(const std::string& programFolder) {
  if (programFolder.empty()) return {};
  std::vector<std::string> candidates;
  // The build tree's program is not installed yet: its resources are the source tree's.
  if (IsInside(programFolder, LANESONG_BUILD_TREE)) candidates.push_back(LANESONG_SOURCE_ASSETS);
  candidates.push_back((fs::path(programFolder) / LANESONG_DATA_FROM_BIN).lexically_normal().string());
  return candidates;
}

ResourceFolderSearch ResourceFolder::Find(const std::string& given, const std::string& programFolder) {
  if (!given.empty()) {
    // A named folder without the marker ends the search, so a mistyped name is reported and not
    // replaced by a candidate.
    if (HoldsResources(given)) return {Canonical(given).string(), {}};
    return {std::nullopt, "--assets " + given + " holds no game resources (no " + kMarker + " in it)"};
  }
  const std::vector<std::string> candidates = Candidates(programFolder);
  std::string looked;
  for (const std::string& candidate : candidates) {
    if (HoldsResources(candidate)) return {Canonical(candidate).string(), {}};
    looked += (looked.empty() ? "" : ", ") + candidate;
  }
  // Candidates returns an empty list only for an empty program folder.
  if (looked.empty()) looked = "nowhere: the program's own folder is unknown";
  return {std::nullopt,
          "no game resources found (looked in " + looked + "); name the folder with --assets DIR"};
}

std::string ResourceFolder::ProgramFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

}  // namespace engine
