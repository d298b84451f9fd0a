/*
 * Resolves names against the data folder for raw byte saves and existence checks, and finds file
 * extensions.
 */
#include "data/storage/FileHelper.h"

#include <filesystem>
#include <system_error>

#include "platform/storage/AppInfo.h"
#include "platform/storage/DiskFile.h"

namespace game {

std::string FileHelper::DataPath() {
  return engine::AppInfo::DataFolder();
}

engine::IoResult FileHelper::SaveData2Storage(const std::string& fileName,
                                              const std::vector<std::uint8_t>& data) {
  // The view carries its length, so zero bytes in the data do not end it early.
  return engine::DiskFile::WriteAtomically(
      FullPath(fileName), std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

bool FileHelper::ExistsDiretory(const std::string& dirName) {
  // With an error_code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(FullPath(dirName), ec);
}

bool FileHelper::ExistsFile(const std::string& fileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(FullPath(fileName), ec);
}

std::string FileHelper::GetExtension(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  // Cutting at the last slash first keeps a dot in a folder name out: "v1.2/song" has no
  // extension, "a/b.tar.gz" gives ".gz", and "name." gives none.
  const std::string last = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  if (dot == std::string::npos || dot + 1 == last.size()) return {};
  return last.substr(dot);
}

}  // namespace game
