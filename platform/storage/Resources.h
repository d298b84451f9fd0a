#pragma once
// The resources folder shipped with the game (assets/, or --assets DIR). Names are relative to it
// and use "/"; a name may leave out its extension ("Piano/60" finds Piano/60.mp3). Names that
// would leave the folder (absolute, or with a ".." segment) find nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  static void SetRoot(std::string folder);
  static const std::string& Root();

  // The extensions tried, in order, for a name given without one.
  static const std::vector<std::string>& Extensions();

  // The full path of the file a name stands for, or none.
  static std::optional<std::string> Find(std::string_view name);
  static bool Exists(std::string_view name) { return Find(name).has_value(); }
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name);
  static std::optional<std::string> LoadText(std::string_view name);
  // The names (with extension, relative to `folder`) of the files directly in a folder, sorted;
  // empty when the folder does not exist.
  static std::vector<std::string> ListFiles(std::string_view folder);
};

}  // namespace engine
