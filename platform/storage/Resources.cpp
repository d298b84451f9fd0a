/*
 * Turns resource names into files under one root shared by the whole process, and reads them.
 * Names and folders pass IsSafeName before the disk is touched; LoadBytes goes through LoadText,
 * and LoadText through Find. The root is a plain static string without a lock, so it has to be set
 * before other threads look anything up.
 */
#include "platform/storage/Resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/DiskFile.h"

namespace engine {
namespace {

std::string& RootFolder() {
  static std::string root = "assets";
  return root;
}

// A relative name that stays inside the root: no leading "/", no "." or ".." segment, no "\".
bool IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The <= lets a trailing slash show up as an empty last segment: "a/" has size 2, the second
  // round starts at 2, finds "" and refuses the name. "Piano/60" ends after two segments with
  // start at 9, past its size of 8.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void Resources::SetRoot(std::string folder) {
  RootFolder() = std::move(folder);
}

const std::string& Resources::Root() {
  return RootFolder();
}

const std::vector<std::string>& Resources::Extensions() {
  static const std::vector<std::string> extensions = {".mp3", ".wav",  ".png", ".svg",
                                                      ".txt", ".json", ".mid"};
  return extensions;
}

std::optional<std::string> Resources::Find(std::string_view name) {
  if (!IsSafeName(name)) return std::nullopt;
  const std::filesystem::path base = std::filesystem::path(Root()) / std::string(name);
  if (IsFile(base)) return base.string();
  for (const std::string& extension : Extensions()) {
    std::filesystem::path candidate = base;
    // Appends to the text and replaces nothing, so a name with a dot keeps it: "a.b" is tried as
    // "a.b.mp3".
    candidate += extension;
    if (IsFile(candidate)) return candidate.string();
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name) {
  std::optional<std::string> text = LoadText(name);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  std::optional<std::string> path = Find(name);
  if (!path) return std::nullopt;
  FileReadResult read = DiskFile::Read(*path);
  // A name that finds nothing is not logged here, but a file that was found and cannot be read is.
  // Both give none.
  if (!read.bytes) Log::Error("Resource not readable: " + read.error);
  return std::move(read.bytes);
}

std::vector<std::string> Resources::ListFiles(std::string_view folder) {
  std::vector<std::string> names;
  // The empty name and "." are refused too, so the root itself cannot be listed.
  if (!IsSafeName(folder)) return names;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(Root()) / std::string(folder), ec))
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  // The directory iterator gives no particular order; sorting makes the list repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
