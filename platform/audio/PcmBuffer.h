#pragma once
// Sample storage that is not zeroed when it grows: a decoder writes every sample it makes room for,
// and zeroing 20 MB of a 60-second track first would cost a tenth of the decoding time.
#include <memory>
#include <vector>

namespace engine::audio {

template <class T>
struct DefaultInitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  using std::allocator<T>::allocator;
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;  // default-initialised: left as it is
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <class T>
using SampleBuffer = std::vector<T, DefaultInitAllocator<T>>;
using PcmBuffer = SampleBuffer<float>;

}  // namespace engine::audio
