#pragma once
// MP3 to float PCM with libmpg123, gapless: the encoder's delay and padding (read from the LAME/Info
// header) are cut, so a sample starts at its first real sample and a loop has no gap.
#include <cstdint>
#include <span>

#include "platform/audio/DecodedPcm.h"

namespace engine::audio {

DecodedPcm DecodeMp3(std::span<const std::uint8_t> bytes);

}  // namespace engine::audio
