#pragma once
// The outcome of a file operation: success, or the system's message.
#include <string>
#include <utility>

namespace engine {

struct IoResult {
  std::string error;  // empty on success

  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
  static IoResult Success() { return {}; }
  static IoResult Failure(std::string message) {
    return {message.empty() ? "unknown error" : std::move(message)};
  }
};

}  // namespace engine
