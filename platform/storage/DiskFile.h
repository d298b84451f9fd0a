#pragma once
// Whole-file reads of outside files (regular files only, never more than a limit) and crash-safe
// whole-file writes.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/IoResult.h"

namespace engine {

// The most a reader takes from one file, and what such files are called in the refusal:
// "song.mid is larger than the 16 MiB limit for note files".
struct FileLimit {
  std::uint64_t bytes;
  std::string_view what;
};

namespace file_limits {
// The sizes are build settings (cmake/FileLimits.cmake), the same for every target of a build.
#if !defined(LANESONG_NOTE_FILE_LIMIT_MIB) || !defined(LANESONG_BACKING_TRACK_LIMIT_MIB) ||      \
    !defined(LANESONG_PLAYER_RECORD_LIMIT_MIB) || !defined(LANESONG_SETTINGS_STORE_LIMIT_MIB) || \
    !defined(LANESONG_CATALOGUE_LIMIT_MIB)
#error "the file limits come from the build (cmake/FileLimits.cmake)"
#endif
inline constexpr std::uint64_t kMiB = 1024 * 1024;
inline constexpr FileLimit kNoteFile{LANESONG_NOTE_FILE_LIMIT_MIB * kMiB, "note files"};
inline constexpr FileLimit kBackingTrack{LANESONG_BACKING_TRACK_LIMIT_MIB * kMiB, "backing tracks"};
inline constexpr FileLimit kPlayerRecord{LANESONG_PLAYER_RECORD_LIMIT_MIB * kMiB, "the player record"};
inline constexpr FileLimit kSettingsStore{LANESONG_SETTINGS_STORE_LIMIT_MIB * kMiB, "the settings store"};
inline constexpr FileLimit kCatalogue{LANESONG_CATALOGUE_LIMIT_MIB * kMiB, "cached catalogues"};
// Files that have no limit of their own (build settings, resources, input scripts): as large as the
// largest kind.
inline constexpr FileLimit kAnyFile{std::max({kNoteFile.bytes, kBackingTrack.bytes, kPlayerRecord.bytes,
                                              kSettingsStore.bytes, kCatalogue.bytes}),
                                    "files"};
}  // namespace file_limits

struct FileReadResult {
  std::optional<std::string> bytes;  // the file's bytes, when it could be read
  bool missing = false;              // the file does not exist (not an error for most callers)
  bool tooLarge = false;             // it is larger than the limit
  std::string error;                 // why it could not be read, naming the file
};

class DiskFile {
 public:
  // Reads a regular file of at most `limit.bytes`. A folder, FIFO, socket or device is refused
  // without being opened for reading, so it can neither block nor stream for ever.
  static FileReadResult Read(const std::string& path, FileLimit limit = file_limits::kAnyFile);

  // Writes to a temporary file beside `path` (TemporaryPrefix + 6 random characters), flushes it
  // to the disk, then renames it over `path`: a crash or a full disk leaves either the previous
  // file or the new one, never half a file. Creates missing parent folders.
  static IoResult WriteAtomically(const std::string& path, std::string_view bytes);
  // Removes the temporary files a save of `path` left when it was killed before its rename;
  // returns how many it removed. Call it before the first save of a run.
  static int RemoveStaleTemporaries(const std::string& path);
  static std::string TemporaryPrefix(const std::string& path) { return path + ".saving-"; }
};

}  // namespace engine
