#pragma once
// Keeps a saved file that cannot be read next to where it was, under a timestamped name
// ("prefs.json.damaged-20261222-231500"), so a fresh start never destroys what may still be
// recovered by hand.
#include <string>

namespace engine {

class DamagedFile {
 public:
  // Renames the file and logs where it went; returns the new path, or the empty text (with an
  // error log) when it cannot be moved.
  static std::string MoveAside(const std::string& path);
};

}  // namespace engine
