#include "platform/core/LogRing.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <string>

namespace engine {
namespace {

constexpr std::string_view kCut = "\u2026";

// The length of text cut to at most `room` bytes without splitting a UTF-8 character.
std::size_t CutAt(std::string_view text, std::size_t room) {
  if (text.size() <= room) return text.size();
  std::size_t end = room;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

template <class T>
std::atomic_ref<T> Atomic(T& field) {
  return std::atomic_ref<T>(field);
}

}  // namespace

LogRing::LogRing() {
  // A private anonymous mapping reads as zeros (an empty slot) and costs no memory until written.
  void* pages = ::mmap(nullptr, kSlotBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  slots_ = static_cast<Slot*>(pages);
}

LogRing::~LogRing() {
  ::munmap(slots_, kSlotBytes);
}

LogRing& LogRing::Shared() {
  // Never destroyed: a line logged while other statics are torn down at exit still has a ring.
  static LogRing* const ring = new LogRing;
  return *ring;
}

void LogRing::Push(LogLevel level, std::string_view text) {
  const std::uint64_t ticket = next_.fetch_add(1, std::memory_order_acq_rel);
  Slot& slot = slots_[ticket % kCapacity];
  // The mark only grows: a writer a whole ring behind (preempted before it began) gives way to the
  // newer line instead of taking the slot back.
  const std::atomic_ref<std::uint64_t> mark(slot.seq);
  std::uint64_t seq = mark.load(std::memory_order_relaxed);
  do {
    if (seq > 2 * ticket) return;
  } while (!mark.compare_exchange_weak(seq, 2 * ticket + 1, std::memory_order_relaxed));
  std::atomic_thread_fence(std::memory_order_release);
  std::size_t size = text.size();
  std::string_view cut;
  if (size > kTextBytes) {
    size = CutAt(text, kTextBytes - kCut.size());
    cut = kCut;
  }
  for (std::size_t i = 0; i < size; ++i) Atomic(slot.text[i]).store(text[i], std::memory_order_relaxed);
  for (std::size_t i = 0; i < cut.size(); ++i)
    Atomic(slot.text[size + i]).store(cut[i], std::memory_order_relaxed);
  Atomic(slot.size).store(static_cast<std::uint16_t>(size + cut.size()), std::memory_order_relaxed);
  Atomic(slot.level).store(level, std::memory_order_relaxed);
  // One preempted mid-line while a newer one took the slot leaves the newer mark in place; the
  // reader then sees the newer line, at worst with some of the older one's bytes in it.
  std::uint64_t writing = 2 * ticket + 1;
  mark.compare_exchange_strong(writing, 2 * ticket + 2, std::memory_order_release, std::memory_order_relaxed);
}

std::uint64_t LogRing::Drain(std::uint64_t& position,
                             const std::function<void(LogLevel, std::string_view)>& line) const {
  const std::uint64_t end = Written();
  std::uint64_t lost = 0;
  if (end - position > kCapacity) {
    lost = end - kCapacity - position;
    position = end - kCapacity;
  }
  std::string text;
  for (; position < end; ++position) {
    Slot& slot = slots_[position % kCapacity];
    const std::uint64_t want = 2 * position + 2;
    const std::uint64_t before = Atomic(slot.seq).load(std::memory_order_acquire);
    if (before < want) break;  // still being written: read it next time
    if (before > want) {       // overwritten already
      ++lost;
      continue;
    }
    const std::size_t size =
        std::min<std::size_t>(Atomic(slot.size).load(std::memory_order_relaxed), kTextBytes);
    text.resize(size);
    for (std::size_t i = 0; i < size; ++i) text[i] = Atomic(slot.text[i]).load(std::memory_order_relaxed);
    const LogLevel level = Atomic(slot.level).load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (Atomic(slot.seq).load(std::memory_order_relaxed) != want) {  // overwritten while copied
      ++lost;
      continue;
    }
    line(level, text);
  }
  return lost;
}

}  // namespace engine
