#include "platform/storage/DiskFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

std::string SystemMessage(int error) {
  return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is durable only once the folder's entry is on the disk too.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileReadResult DiskFile::Read(const std::string& path) {
  FileReadResult result;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    result.missing = true;
    result.error = "No such file: " + path;
    return result;
  }
  if (std::filesystem::is_directory(status)) {
    result.error = "Is a folder, not a file: " + path;
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = SystemMessage(errno) + ": " + path;
    return result;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    result.error = "Read failed: " + path;
    return result;
  }
  result.bytes = std::move(bytes);
  return result;
}

IoResult DiskFile::WriteAtomically(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return IoResult::Failure(ec.message() + ": " + target.parent_path().string());
  }
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return IoResult::Failure(SystemMessage(errno) + ": " + path);

  // mkstemp makes the file private (0600); give it the mode a plain write would.
  int error = 0;
  if (::fchmod(fd, 0644) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return IoResult::Failure(SystemMessage(error) + ": " + path);
  }
  SyncFolder(target.parent_path());
  return IoResult::Success();
}

}  // namespace engine
