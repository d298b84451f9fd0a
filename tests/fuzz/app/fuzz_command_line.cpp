// Any bytes as a command line, split into arguments at zero bytes (no argument can hold one): the
// parser gives options or one message, never both, never a crash, and no run it accepts is
// endless or out of range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  const app::ParseResult parsed = app::ParseCommandLine(args);
  if (parsed.options.has_value() == !parsed.error.empty()) __builtin_trap();
  if (!parsed.options) return 0;
  const app::Options& o = *parsed.options;
  if (o.seconds && !(std::isfinite(*o.seconds) && *o.seconds >= 0)) __builtin_trap();
  if (o.listUiAt && !(std::isfinite(*o.listUiAt) && *o.listUiAt >= 0)) __builtin_trap();
  if (o.frames && *o.frames < 0) __builtin_trap();
  if (o.playSongId && *o.playSongId <= 0) __builtin_trap();
  if (o.tickPerTile && *o.tickPerTile <= 0) __builtin_trap();
  if (o.audioBufferFrames && *o.audioBufferFrames <= 0) __builtin_trap();
  if (o.windowWidth <= 0 || o.windowHeight <= 0) __builtin_trap();
  return 0;
}
