#pragma once
// Reads a configuration text (cached file, shipped text or fetched parameters) into a record.
// Keys the text lacks, or gives as null, keep their built-in defaults; keys the record does not
// have are ignored. A value of the wrong type or out of range keeps its default too, with a warning
// naming the key. A nested object given in part takes, for the members it lacks, the values of a
// new object of its own type. Only a text that is not a JSON object fails.
#include <optional>
#include <string>
#include <string_view>

#include "data/config/RemoteConfig.h"

namespace game {

struct RemoteConfigRead {
  std::optional<RemoteConfig> config;
  std::string error;  // why the text was not read, when config is empty
};

RemoteConfigRead ReadRemoteConfig(std::string_view text);

// The same JSON text with every character outside ASCII written as a \u escape, so it survives a
// store that keeps 7-bit text only. Empty when `text` is not JSON.
std::string JsonAsAscii(std::string_view text);

}  // namespace game
