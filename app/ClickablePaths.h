#pragma once
// The UI paths an --input script can click ({"type": "click", "path": ...}) on the screen shown now.
#include <string>
#include <vector>

namespace app {

class ClickablePaths {
 public:
  // Every active object with an enabled click handler (and, for a widget, interactable) in the
  // active and the persistent scene, in hierarchy order. An object whose path finds an earlier
  // namesake instead is left out: clicking its path would not reach it.
  static std::vector<std::string> List();
};

}  // namespace app
