#pragma once
// A widget's event (a button's click, a toggle's change): listeners stay attached for the widget's
// life, as layout code binds them once. Listeners may be added or removed while it is invoked;
// a removed listener is not called afterwards, an added one runs next time.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  std::uint64_t AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(std::uint64_t id) {
    for (auto& l : listeners_)
      if (l.id == id) l.fn = nullptr;
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.fn = nullptr;
  }
  void Invoke(Args... args) {
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
      if (!listeners_[i].fn) continue;
      Listener fn = listeners_[i].fn;  // the list may change while it runs
      fn(args...);
    }
    std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
  }
  int Count() const {
    int n = 0;
    for (const auto& l : listeners_) n += l.fn ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    std::uint64_t id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
