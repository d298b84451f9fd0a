#pragma once
// Static multicast events. A listener keeps the Subscription it gets; dropping it unsubscribes.
// Subscribing again with the same owner replaces the earlier handler, so a handler is never doubled
// when a component is enabled twice. Handlers may subscribe or unsubscribe while an event runs:
// a handler removed during Invoke is not called afterwards, one added during Invoke runs next time.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
 public:
  Subscription() = default;
  Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Anonymous handler: lives as long as the returned Subscription.
  [[nodiscard]] Subscription Subscribe(Handler handler) { return Add(nullptr, std::move(handler)); }
  // Owned handler: replaces any handler the same owner subscribed before.
  [[nodiscard]] Subscription Subscribe(const void* owner, Handler handler) {
    Unsubscribe(owner);
    return Add(owner, std::move(handler));
  }
  void Unsubscribe(const void* owner) {
    if (!owner) return;
    for (auto& entry : state_->entries)
      if (entry.owner == owner) entry.removed = true;
    Compact();
  }

  void Invoke(Args... args) {
    auto state = state_;  // a handler may destroy the last listener; keep the list alive
    ++state->depth;
    const std::size_t count = state->entries.size();
    for (std::size_t i = 0; i < count && i < state->entries.size(); ++i) {
      if (state->entries[i].removed) continue;
      Handler handler = state->entries[i].handler;  // copy: the list may grow while it runs
      handler(args...);
    }
    --state->depth;
    Compact();
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

  int Count() const {
    return static_cast<int>(std::count_if(state_->entries.begin(), state_->entries.end(),
                                          [](const Entry& e) { return !e.removed; }));
  }
  void Clear() {
    for (auto& entry : state_->entries) entry.removed = true;
    Compact();
  }

 private:
  struct Entry {
    std::uint64_t id;
    const void* owner;
    Handler handler;
    bool removed = false;
  };
  struct State {
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    int depth = 0;
  };

  Subscription Add(const void* owner, Handler handler) {
    std::uint64_t id = state_->nextId++;
    state_->entries.push_back(Entry{id, owner, std::move(handler)});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto state = weak.lock()) {
        for (auto& entry : state->entries)
          if (entry.id == id) entry.removed = true;
        if (state->depth == 0) std::erase_if(state->entries, [](const Entry& e) { return e.removed; });
      }
    });
  }
  void Compact() {
    if (state_->depth == 0) std::erase_if(state_->entries, [](const Entry& e) { return e.removed; });
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine
