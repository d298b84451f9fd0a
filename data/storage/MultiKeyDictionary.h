#pragma once
// A dictionary of dictionaries: K1 -> (K2 -> V).
#include <unordered_map>

namespace game {

template <class K1, class K2, class V>
class MultiKeyDictionary {
 public:
  using Inner = std::unordered_map<K2, V>;

  // The inner dictionary of key1, created empty when absent.
  Inner& operator[](const K1& key1) { return outer_[key1]; }
  // Whether key1 has an inner dictionary that holds key2.
  bool ContainsKey(const K1& key1, const K2& key2) const {
    auto it = outer_.find(key1);
    return it != outer_.end() && it->second.contains(key2);
  }

 private:
  std::unordered_map<K1, Inner> outer_;
};

}  // namespace game
