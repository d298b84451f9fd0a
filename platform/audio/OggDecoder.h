#pragma once
// Ogg Vorbis to float PCM with libvorbisfile, from bytes in memory. A chained stream must keep one
// rate and channel count throughout; a damaged page is an error, not a silent gap.
#include <cstdint>
#include <span>

#include "platform/audio/DecodedPcm.h"

namespace engine::audio {

// Whether the bytes start like an Ogg stream ("OggS").
bool IsOgg(std::span<const std::uint8_t> bytes);
// `padFrames` zero frames go before the first decoded frame (see DecodedPcm).
DecodedPcm DecodeOgg(std::span<const std::uint8_t> bytes, int padFrames = 0);

}  // namespace engine::audio
