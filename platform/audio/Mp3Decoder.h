#pragma once
// MP3 to float PCM with libmpg123, gapless: the encoder's delay and padding (read from the LAME/Info
// header) are cut, so a sample starts at its first real sample and a loop has no gap.
#include <cstdint>
#include <span>

#include "platform/audio/DecodedPcm.h"

namespace engine::audio {

// `padFrames` zero frames go before the first decoded frame (see DecodedPcm).
DecodedPcm DecodeMp3(std::span<const std::uint8_t> bytes, int padFrames = 0);

}  // namespace engine::audio
