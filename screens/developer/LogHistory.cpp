/*
 * Copies lines from the log ring into a bounded deque and selects from it by level and text. Drain
 * moves position_ through the ring and appends, while Matching returns pointers into the deque
 * rather than copies. A caller must therefore match again after a Drain that returned true, before
 * using the old pointers.
 */
#include "screens/developer/LogHistory.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/core/LogRing.h"

namespace game {
namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view piece) {
  const auto lower = [](char a, char b) {
    // std::tolower is undefined for negative values, so a char above 127 must become unsigned
    // first.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  return std::search(text.begin(), text.end(), piece.begin(), piece.end(), lower) != text.end();
}

}  // namespace

bool LogHistory::Filter::Passes(const engine::LogLine& line) const {
  return line.level >= minimum && (text.empty() || ContainsIgnoringCase(line.text, text));
}

LogHistory::LogHistory(const engine::LogRing& ring) : ring_(ring) {}

bool LogHistory::Drain() {
  bool any = false;
  ring_.Drain(position_, [this, &any](engine::LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (lines_.size() > kLines) lines_.pop_front();
    any = true;
  });
  return any;
}

std::vector<const engine::LogLine*> LogHistory::Matching(const Filter& filter) const {
  std::vector<const engine::LogLine*> shown;
  for (const engine::LogLine& line : lines_)
    if (filter.Passes(line)) shown.push_back(&line);
  return shown;
}

std::string LogHistory::AllText() const {
  std::string all;
  for (const engine::LogLine& line : lines_) {
    all += '[';
    all += engine::Log::LevelName(line.level);
    all += "] ";
    all += line.text;
    all += '\n';
  }
  return all;
}

}  // namespace game
