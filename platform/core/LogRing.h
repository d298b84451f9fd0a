#pragma once
// The last kCapacity log lines, for an in-game viewer. Any thread writes without a lock: a writer
// takes the next ticket with one atomic add and fills that slot, overwriting the line kCapacity
// tickets older. Readers (the main thread's viewer) copy lines out from their own position; a line
// overwritten before it was read is skipped and counted, one still being written waits for the
// next read.
// A text longer than kTextBytes is cut there (at a character boundary, marked with "…").
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/Log.h"

namespace engine {

class LogRing {
 public:
  static constexpr std::size_t kCapacity = 2048;  // a power of two, above the viewer's 2,000 lines
  static constexpr std::size_t kTextBytes = 480;

  // The ring Log::Write fills.
  static LogRing& Shared();

  void Push(LogLevel level, std::string_view text);
  // Hands every line written since `position` to `line`, oldest first, and moves `position` past
  // them. Returns how many lines were lost to overwriting since the last read.
  std::uint64_t Drain(std::uint64_t& position,
                      const std::function<void(LogLevel, std::string_view)>& line) const;
  // Tickets handed out so far: the position just past the newest line.
  std::uint64_t Written() const { return next_.load(std::memory_order_acquire); }

 private:
  // seq is 2 * (ticket + 1) once the line of that ticket is complete, odd while it is written.
  struct Slot {
    std::atomic<std::uint64_t> seq{0};
    std::atomic<LogLevel> level{LogLevel::Info};
    std::atomic<std::uint16_t> size{0};
    std::atomic<char> text[kTextBytes];
  };

  std::atomic<std::uint64_t> next_{0};
  Slot slots_[kCapacity];
};

}  // namespace engine
