/*
 * Reads whole files up to a size limit and replaces whole files in one step. A read checks the
 * name, opens it, checks again what was opened, and then fills a buffer that can grow to one byte
 * past the limit. A write goes to a temporary file that is flushed and renamed over the target,
 * after which the folder is flushed as well. Temporaries left by a killed process share a name
 * pattern, by which a later cleanup finds them.
 */
#include "platform/storage/DiskFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/ByteSize.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr std::size_t kRandomSuffixLength = 6;  // mkstemp's XXXXXX

std::string SystemMessage(int error) {
  return std::strerror(error);
}

// write may take only part of the bytes: of 10 it may take 4, and the loop goes on with the other
// 6. On false errno still holds the reason, which WriteAtomically reads.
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
  // Not reported: by now the rename has happened and the new file is in place.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

FileReadResult Refused(const std::string& path, std::string why) {
  FileReadResult result;
  result.error = fmt::format("{} {}", path, why);
  return result;
}

FileReadResult TooLarge(const std::string& path, FileLimit limit) {
  FileReadResult result = Refused(
      path, fmt::format("is larger than the {} limit for {}", FormatByteSize(limit.bytes), limit.what));
  result.tooLarge = true;
  return result;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileReadResult DiskFile::Read(const std::string& path, FileLimit limit) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    FileReadResult result = Refused(path, "cannot be read: " + SystemMessage(error));
    // ENOTDIR means that a parent in the path is not a folder, so nothing can exist below it.
    result.missing = error == ENOENT || error == ENOTDIR;
    if (result.missing) result.error = "No such file: " + path;
    return result;
  }
  if (!S_ISREG(info.st_mode)) return Refused(path, fmt::format("is {}, not a file", KindOf(info.st_mode)));
  if (static_cast<std::uint64_t>(info.st_size) > limit.bytes) return TooLarge(path, limit);

  // O_NONBLOCK: should the name have been swapped for a FIFO since the stat, the open must not wait
  // for a writer; what was opened is checked again below.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return Refused(path, "cannot be read: " + SystemMessage(errno));
  if (::fstat(fd.get(), &info) != 0) return Refused(path, "cannot be read: " + SystemMessage(errno));
  if (!S_ISREG(info.st_mode)) return Refused(path, fmt::format("is {}, not a file", KindOf(info.st_mode)));

  // Read to the limit and one byte past it: a file may grow after the stat, and some (in /proc)
  // report no size at all.
  std::string bytes;
  // The spare byte lets the end be seen without growing: a 100-byte file gets 101 bytes, so the
  // second read has room and returns 0.
  bytes.resize(static_cast<std::size_t>(
                   std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), limit.bytes)) +
               1);
  std::size_t used = 0;
  for (;;) {
    // There must be room before each read, as a read of 0 bytes returns 0 and would pass for the
    // end. With a limit of 5 and a reported size of 0 the buffer grows 1, 2, 4, 6.
    if (used == bytes.size()) {
      if (used > limit.bytes) return TooLarge(path, limit);
      bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit.bytes + 1, bytes.size() * 2)));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Refused(path, "cannot be read: " + SystemMessage(errno));
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > limit.bytes) return TooLarge(path, limit);
  bytes.resize(used);
  FileReadResult result;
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
  // mkstemp replaces the X's in place, so temp holds the real name afterwards. It lies in the same
  // folder because rename cannot cross file systems.
  std::string temp = TemporaryPrefix(path) + std::string(kRandomSuffixLength, 'X');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return IoResult::Failure(SystemMessage(errno) + ": " + path);

  // mkstemp makes the file private (0600); give it the mode a plain write would.
  int error = 0;
  // The flush comes before the rename, or a crash could leave the new name on a file without its
  // bytes. The first failure stops the chain and its errno is kept.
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

int DiskFile::RemoveStaleTemporaries(const std::string& path) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const std::string prefix = TemporaryPrefix(target.filename().string());
  std::error_code ec;
  int removed = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For prefs.json the prefix has 18 characters, so only names of 24 match and
    // prefs.json.saving-notes.txt is left alone.
    if (name.size() != prefix.size() + kRandomSuffixLength || !name.starts_with(prefix)) continue;
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    // Kept apart from ec, so one file that cannot be removed does not end the loop.
    std::error_code gone;
    if (std::filesystem::remove(it->path(), gone))
      ++removed;
    else
      Log::Error(
          fmt::format("Cannot remove the unfinished save {}: {}", it->path().string(), gone.message()));
  }
  if (removed > 0)
    Log::Info(
        fmt::format("Removed {} unfinished save file(s) of {} left by an interrupted save", removed, path));
  return removed;
}

}  // namespace engine
