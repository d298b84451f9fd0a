// Any bytes as a sample pack: refused or installed whole, and nothing ever written outside the
// scratch data folder's "Samples/<id>".
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/core/Log.h"
#include "songs/samples/SamplePackFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The process id keeps fuzzers running side by side out of each other's folders.
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("fuzz-sample-pack-" + std::to_string(::getpid()));
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  // Starts from nothing, so whatever is found below was written by this input.
  std::filesystem::remove_all(root);
  const std::filesystem::path dataFolder = root / "data";
  // The result is not looked at, since refusing and installing are both fine. Only what is left on
  // disk counts.
  game::SamplePackFolder::Install(std::span(data, size), dataFolder.string(), "pack");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    const std::string allowed = (dataFolder / "Samples" / "pack").string();
    // These two parents are shorter than the allowed path and would fail the prefix check.
    if (entry.path() == dataFolder || entry.path() == dataFolder / "Samples") continue;
    if (path.compare(0, allowed.size(), allowed) != 0) __builtin_trap();
    // The walk does not follow folder links, so files behind one would go unseen.
    if (entry.is_symlink()) __builtin_trap();
  }
  std::filesystem::remove_all(root);
  return 0;
}
