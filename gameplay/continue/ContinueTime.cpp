/*
 * Rounds seconds to two decimals, then strips trailing zeros and a bare point: 1.50 gives 1.5.
 */
#include "gameplay/continue/ContinueTime.h"

#include <fmt/format.h>

namespace game {

std::string ContinueTime::Format(float seconds) {
  std::string text = fmt::format("{:.2f}", seconds);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

}  // namespace game
