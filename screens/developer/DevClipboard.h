#pragma once
// Where the developer tools copy text to: the window's clipboard when the host installs one, else
// (headless) the run report's "clipboard" list, so a scripted run can read what was copied.
#include <functional>
#include <string>

namespace game {

class DevClipboard {
 public:
  // Set by a windowed host; false when the system refused the text.
  static inline std::function<bool(const std::string&)> systemCopy;

  // Whether the text was taken.
  static bool Copy(const std::string& text);
};

}  // namespace game
