#pragma once
// The last kCapacity log lines, for an in-game viewer. Any thread writes without a lock: a writer
// takes the next ticket with one atomic add and fills that slot, overwriting the line kCapacity
// tickets older. Readers (the main thread's viewer) copy lines out from their own position; a line
// overwritten before it was read is skipped and counted, one still being written waits for the
// next read.
// A text longer than kTextBytes is cut there (at a character boundary, marked with "…").
// The slots (1 MiB) are zero pages of their own mapping: a slot's memory becomes resident when a
// line is first written to it, so a process that logs a few lines keeps a few pages, not the ring.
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

  LogRing();
  ~LogRing();
  LogRing(const LogRing&) = delete;
  LogRing& operator=(const LogRing&) = delete;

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
  // Plain fields, all zero in a fresh mapping, read and written only through std::atomic_ref.
  struct Slot {
    std::uint64_t seq;
    LogLevel level;
    std::uint16_t size;
    char text[kTextBytes];
  };
  static constexpr std::size_t kSlotBytes = kCapacity * sizeof(Slot);

  std::atomic<std::uint64_t> next_{0};
  Slot* slots_;
};

}  // namespace engine
