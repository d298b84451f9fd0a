#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/IoResult.h"

namespace engine {

struct FileReadResult {
  std::optional<std::string> bytes;  // the file's bytes, when it could be read
  bool missing = false;              // the file does not exist (not an error for most callers)
  std::string error;                 // why it could not be read
};

class DiskFile {
 public:
  static FileReadResult Read(const std::string& path);
  // Writes to a temporary file beside `path`, flushes it to the disk, then renames it over `path`:
  // a crash or a full disk leaves either the previous file or the new one, never half a file.
  // Creates missing parent folders.
  static IoResult WriteAtomically(const std::string& path, std::string_view bytes);
};

}  // namespace engine
