#pragma once
// Keeps a save file that cannot be read next to where it was, under a timestamped name
// ("USERDATA_PROFILE.damaged-20261222-231500"), so a fresh start never destroys what may still be
// recovered by hand.
#include <string>

namespace game {

class DamagedFile {
 public:
  // Renames the file; returns the new path, or the empty text (with an error log) when it cannot.
  static std::string MoveAside(const std::string& path);
};

}  // namespace game
