#pragma once
// A fixed-capacity single-producer single-consumer ring: one thread pushes, one thread pops, and
// neither locks nor allocates after construction. Used for mixer commands (main -> audio thread)
// and for recorded samples (audio -> main thread).
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>

namespace engine::audio {

template <class T>
class SpscRing {
 public:
  // capacity is rounded up to a power of two.
  explicit SpscRing(std::size_t capacity) : mask_(RoundUp(capacity) - 1), items_(new T[mask_ + 1]) {}

  std::size_t Capacity() const { return mask_ + 1; }

  // Producer side. False when the ring is full.
  bool Push(const T& item) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) > mask_) return false;
    items_[head & mask_] = item;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  // Pushes as many as fit; returns how many did.
  std::size_t PushAll(std::span<const T> items) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t room = Capacity() - (head - tail_.load(std::memory_order_acquire));
    const std::size_t n = items.size() < room ? items.size() : room;
    for (std::size_t i = 0; i < n; ++i) items_[(head + i) & mask_] = items[i];
    head_.store(head + n, std::memory_order_release);
    return n;
  }

  // Consumer side. False when the ring is empty.
  bool Pop(T& out) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    out = items_[tail & mask_];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }
  // Pops up to out.size() items; returns how many.
  std::size_t PopAll(std::span<T> out) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t available = head_.load(std::memory_order_acquire) - tail;
    const std::size_t n = out.size() < available ? out.size() : available;
    for (std::size_t i = 0; i < n; ++i) out[i] = items_[(tail + i) & mask_];
    tail_.store(tail + n, std::memory_order_release);
    return n;
  }

 private:
  static std::size_t RoundUp(std::size_t n) {
    std::size_t p = 1;
    while (p < n) p <<= 1;
    return p;
  }

  const std::size_t mask_;
  std::unique_ptr<T[]> items_;
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace engine::audio
