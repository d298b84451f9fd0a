#pragma once
// Byte counts as people read them in messages: "16 MiB", "512 KiB", "300 bytes".
#include <cstdint>
#include <string>

namespace engine {

std::string FormatByteSize(std::uint64_t bytes);

}  // namespace engine
