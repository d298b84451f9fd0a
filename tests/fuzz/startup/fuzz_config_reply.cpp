// Any reply body through the remote-configuration reply reader: parameters or none, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/RemoteConfigClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  (void)engine::ReadParametersReply(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
