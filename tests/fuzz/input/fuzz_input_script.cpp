// Any text as an --input script: the reader gives a script or a message, never a crash; a script
// comes out in time order, and playing it all hands every event to the input system.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto script =
      engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!script) {
    if (error.empty()) __builtin_trap();  // a refusal says why
    return 0;
  }
  script->Pump(std::numeric_limits<double>::max());
  if (!script->Finished()) __builtin_trap();
  engine::InputSystem::Reset();
  return 0;
}
