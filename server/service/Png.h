#pragma once
#include <cstdint>
#include <string>

namespace server {

// A square PNG of one colour (0xRRGGBB), `side` pixels wide, uncompressed.
std::string SolidPng(std::uint32_t rgb, int side);

}  // namespace server
