#pragma once
// A switch whose value depends on the app's version: the last config whose version is at or below
// the app's version wins (configs in ascending order), else the default.
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct BoolConfigByVersion {
  struct Config {
    bool value = false;
    std::string version;
  };
  bool defaultValue = false;
  std::vector<Config> configs;

  bool GetValueByVersion(std::string_view version) const;
};

}  // namespace game
