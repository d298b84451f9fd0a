#pragma once
// A file built into the app: its bytes, and the same bytes as UTF-8 text. Built-in items name a
// file of the resources folder, read when the item is first used; tests may give the bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct TextAsset {
  std::string resourceName;  // in the resources folder; empty when `bytes` are given
  std::vector<std::uint8_t> bytes;

  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

}  // namespace game
