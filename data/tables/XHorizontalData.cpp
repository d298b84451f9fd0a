#include "data/tables/XHorizontalData.h"

#include "data/tables/ParseNumber.h"

namespace game {

// One line: the characters before the first delimiter are the key, the other non-delimiter
// characters the value. The text's very last character always goes to the value, even a delimiter.
void XHorizontalData::Iterator::Next() {
  const std::string_view csv = source_ ? source_->csv_ : std::string_view();
  if (position_ >= csv.size()) {
    source_ = nullptr;
    return;
  }
  std::string key, value;
  bool inValue = false;
  while (position_ < csv.size()) {
    const char c = csv[position_++];
    if (position_ == csv.size()) {
      value += c;
      break;
    }
    if (c == '\n') break;
    if (c == source_->delimiter_) {
      inValue = true;
      continue;
    }
    (inValue ? value : key) += c;
  }
  current_ = {std::string(TrimWhiteSpace(key)), std::string(TrimWhiteSpace(value))};
}

}  // namespace game
