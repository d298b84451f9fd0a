#pragma once
// RIFF/WAVE to float PCM: 8, 16, 24 and 32-bit integer PCM and 32-bit float, any rate, 1 or 2
// channels. Every chunk length is checked against the bytes that are really there.
#include <cstdint>
#include <span>

#include "platform/audio/DecodedPcm.h"

namespace engine::audio {

DecodedPcm ReadWav(std::span<const std::uint8_t> bytes);

}  // namespace engine::audio
