/*
 * Orders two version texts by lowering their case, splitting them at the dots and letting the
 * first differing component decide.
 */
#include "data/storage/SAExtension.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/tables/ParseNumber.h"
#include "data/tables/SplitText.h"

namespace game {
namespace {

// Changes only A to Z, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

int SAExtension::CompareVersionStrings(std::string_view first, std::string_view second) {
  const std::string a = Lower(first), b = Lower(second);
  if (a == b) return 0;
  const std::vector<std::string_view> left = SplitAt(a, '.'), right = SplitAt(b, '.');
  for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
    std::string l(left[i]), r(right[i]);
    // Both sides must be numbers; otherwise the two pieces compare as text. For "1.10" and "1.9"
    // the second pieces become "10" and "09", so the result is 1.
    if (ParseInt32(l) && ParseInt32(r)) {
      // Equal lengths make text order numeric order: 9 and 10 compare as 09 and 10.
      const std::size_t width = std::max(l.size(), r.size());
      l.insert(0, width - l.size(), '0');
      r.insert(0, width - r.size(), '0');
    }
    if (const int order = l.compare(r); order != 0) return order > 0 ? 1 : -1;
  }
  if (left.size() == right.size()) return 0;
  return left.size() > right.size() ? 1 : -1;
}

}  // namespace game
