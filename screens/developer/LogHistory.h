#pragma once
// The log viewer's lines: the last kLines lines of the log ring, taken on the main thread, and
// the ones a filter lets through (a lowest level, and a piece of text with letter case ignored).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
class LogRing;
}  // namespace engine

namespace game {

class LogHistory {
 public:
  static constexpr std::size_t kLines = 2000;

  struct Filter {
    engine::LogLevel minimum = engine::LogLevel::Debug;
    std::string text;  // empty: every line of the level passes
    bool Passes(const engine::LogLine& line) const;
  };

  // Reads `ring` from the oldest line it still holds.
  explicit LogHistory(const engine::LogRing& ring);

  // Takes the lines written since the last call; whether any came.
  bool Drain();
  const std::deque<engine::LogLine>& Lines() const { return lines_; }
  std::vector<const engine::LogLine*> Matching(const Filter& filter) const;
  // Every kept line as "[level] text", one a line: what "copy all" copies.
  std::string AllText() const;

 private:
  const engine::LogRing& ring_;
  std::uint64_t position_ = 0;
  std::deque<engine::LogLine> lines_;
};

}  // namespace game
