#pragma once
// The ids of the player's own songs: taken from the file's content (the same file always gets the
// same id, on every machine), in a range of their own above every catalogue id, so a best kept under
// one can never be a catalogue song's.
#include <cstdint>
#include <span>

namespace game {

class MySongIds {
 public:
  static constexpr std::int32_t kFirst = 1'000'000'000;
  static constexpr std::int32_t kCount = 1'000'000'000;  // the last is 1'999'999'999, within int32

  static std::int32_t FromContent(std::span<const std::uint8_t> bytes);
  static bool IsMySong(std::int32_t id) { return id >= kFirst && id - kFirst < kCount; }
};

}  // namespace game
