#pragma once
// Build settings: server addresses, application ids and keys, fixed when the game is built.
// They come from <resources>/config/settings.json (or the file given with --config), and each key
// can be overridden by the environment variable LANESONG_SETTING_<key> (the key as written, e.g.
// LANESONG_SETTING_contentServer). Values are never logged: several of them are secrets.
#include <string>
#include <string_view>

#include "platform/storage/IoResult.h"

namespace engine {

class BuildSettings {
 public:
  // Reads the settings file now, replacing any earlier values. Without a call, the first Get reads
  // <resources root>/config/settings.json.
  static IoResult Load(const std::string& file);
  // The value of `key`, or the empty text (with a warning naming the key) when it is not set.
  static std::string Get(std::string_view key);
  static bool Has(std::string_view key);
  // Forgets the loaded values (tests).
  static void Reset();
};

}  // namespace engine
