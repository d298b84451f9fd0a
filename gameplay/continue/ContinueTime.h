#pragma once
// The countdown's seconds as the analytics events carry them: at most two decimals, no trailing
// zeros ("1.5", "0", "2.25").
#include <string>

namespace game {

class ContinueTime {
 public:
  static std::string Format(float seconds);
};

}  // namespace game
