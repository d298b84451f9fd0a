#pragma once
// The folders of unpacked sample packs: "Samples/<id>" under the data folder. A pack is unpacked
// whole or not at all: into a fresh staging folder beside it, renamed to its place only when every
// entry unpacked and it holds at least one sample at its root ("60.mp3"); any failure removes the
// staging folder, so a pack folder that exists is always complete.
#include <cstdint>
#include <span>
#include <string>

#include "songs/samples/zipit.h"

namespace game {

class SamplePackFolder {
 public:
  static constexpr const char* SAMPLE_PATH_NAME = "Samples";

  // Empty, ".", ".." or holding a separator (or a NUL): not a pack id.
  static bool IsValidId(const std::string& id);
  // "Samples/<id>".
  static std::string RelativePath(const std::string& id) { return std::string(SAMPLE_PATH_NAME) + "/" + id; }

  // Unpacks `zip` as the pack `id` under `dataFolder`; yes when "Samples/<id>" now holds it.
  static bool Install(std::span<const std::uint8_t> zip, const std::string& dataFolder, const std::string& id,
                      const UnpackLimits& limits = {});
};

}  // namespace game
