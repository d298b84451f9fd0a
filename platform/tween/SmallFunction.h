#pragma once
// A callable kept inside the object when it is small, as tween callbacks are: std::function keeps
// only trivially copyable callables of up to 16 bytes in place, so a lambda that captures a
// std::function or a few pointers costs a heap allocation each time it is set. This one keeps up
// to kInlineBytes (a std::function and two pointers fit) in place and only larger ones on the heap.
// Move-only; calling an empty one does nothing and returns R{}.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class SmallFunction;

template <class R, class... Args>
class SmallFunction<R(Args...)> {
 public:
  static constexpr std::size_t kInlineBytes = 64;

  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}  // NOLINT: stands for "no callback", as with std::function
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction> &&
                                              std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
  SmallFunction(F&& f) {  // NOLINT: converts from lambdas and std::function like std::function does
    using Fn = std::decay_t<F>;
    if constexpr (std::is_constructible_v<bool, const Fn&>)
      if (!static_cast<bool>(f)) return;  // an empty std::function or a null function pointer
    if constexpr (kFitsInline<Fn>) {
      ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
      ops_ = &kInlineOps<Fn>;
    } else {
      *reinterpret_cast<Fn**>(storage_) = new Fn(std::forward<F>(f));
      ops_ = &kHeapOps<Fn>;
    }
  }
  SmallFunction(SmallFunction&& other) noexcept { TakeFrom(other); }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  ~SmallFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(Args... args) {
    if (!ops_) return R();
    return ops_->call(storage_, std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*call)(void* storage, Args&&... args);
    void (*move)(void* from, void* to);  // leaves nothing to destroy in `from`
    void (*destroy)(void* storage);
  };

  template <class Fn>
  static constexpr bool kFitsInline =
      sizeof(Fn) <= kInlineBytes &&
      alignof(Fn) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Fn>;

  template <class Fn>
  static constexpr Ops kInlineOps = {
      [](void* s, Args&&... args) -> R { return (*static_cast<Fn*>(s))(std::forward<Args>(args)...); },
      [](void* from, void* to) {
        ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
        static_cast<Fn*>(from)->~Fn();
      },
      [](void* s) { static_cast<Fn*>(s)->~Fn(); },
  };
  template <class Fn>
  static constexpr Ops kHeapOps = {
      [](void* s, Args&&... args) -> R { return (**static_cast<Fn**>(s))(std::forward<Args>(args)...); },
      [](void* from, void* to) { *static_cast<Fn**>(to) = *static_cast<Fn**>(from); },
      [](void* s) { delete *static_cast<Fn**>(s); },
  };

  void TakeFrom(SmallFunction& other) noexcept {
    if (!other.ops_) return;
    other.ops_->move(other.storage_, storage_);
    ops_ = std::exchange(other.ops_, nullptr);
  }
  void Reset() {
    if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
  }

  alignas(std::max_align_t) std::byte storage_[kInlineBytes];
  const Ops* ops_ = nullptr;
};

// What tweens and sequences call back.
using TweenCallback = SmallFunction<void()>;

}  // namespace engine
