// libFuzzer target: any bytes given to the Ogg Vorbis decoder (downloaded clips and packs reach it)
// yield samples of one rate and one or two channels, or an error; never a crash, a leak or a read
// outside the bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/OggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int kPad = 16;
  const engine::audio::DecodedPcm pcm = engine::audio::DecodeOgg(std::span(data, size), kPad);
  if (!pcm.error.empty()) return 0;
  if (pcm.frequency <= 0 || pcm.channels < 1 || pcm.channels > 2) __builtin_trap();
  if (pcm.samples.size() < static_cast<std::size_t>(kPad * pcm.channels)) __builtin_trap();
  if (pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0) __builtin_trap();
  return 0;
}
