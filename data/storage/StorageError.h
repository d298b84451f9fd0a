#pragma once
// The failures that the storage utilities raise to their caller, who decides what to do.
#include <stdexcept>
#include <string>

namespace game {

class StorageError : public std::runtime_error {
 public:
  enum class Kind {
    WriteFailed,   // the file could not be written (disk full, rights); the previous file is kept
    DamagedFile,   // the file exists but does not hold a readable object
    DecryptFailed  // the data or the key is not usable
  };
  StorageError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace game
