#pragma once
// The (key, value) pairs of a text with one pair per line, produced one at a time as the range is
// walked. The text must outlive the range.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace game {

class XHorizontalData {
 public:
  using Pair = std::pair<std::string, std::string>;

  XHorizontalData(std::string_view csv, char delimiter) : csv_(csv), delimiter_(delimiter) {}

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Pair;
    using difference_type = std::ptrdiff_t;
    using pointer = const Pair*;
    using reference = const Pair&;

    Iterator() = default;
    Iterator(const XHorizontalData* source, std::size_t position) : source_(source), position_(position) {
      Next();
    }
    const Pair& operator*() const { return current_; }
    const Pair* operator->() const { return &current_; }
    Iterator& operator++() {
      Next();
      return *this;
    }
    void operator++(int) { Next(); }
    bool operator==(const Iterator& other) const { return AtEnd() == other.AtEnd(); }

   private:
    bool AtEnd() const { return !source_; }
    void Next();

    const XHorizontalData* source_ = nullptr;
    std::size_t position_ = 0;
    Pair current_;
  };

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(); }

 private:
  std::string_view csv_;
  char delimiter_;
};

}  // namespace game
