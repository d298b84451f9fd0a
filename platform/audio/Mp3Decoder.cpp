/*
 * Reads the stream chunk by chunk straight into the result, behind the zero padding, until a read
 * returns 0.
 */
#include "platform/audio/Mp3Decoder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mp3Stream.h"

namespace engine::audio {

DecodedPcm DecodeMp3(std::span<const std::uint8_t> bytes, int padFrames) {
  DecodedPcm out;
  std::unique_ptr<Mp3Stream> stream = Mp3Stream::Open({bytes.begin(), bytes.end()}, out.error);
  if (!stream) return out;
  const int channels = stream->channels();
  // The scanned length sizes the result once; a stream that runs longer grows it.
  constexpr std::int64_t kChunkFrames = 8192;
  const auto pad = static_cast<std::size_t>(padFrames) * static_cast<std::size_t>(channels);
  // The spare chunk gives the last, empty read full room: 10000 frames arrive as 8192, 1808 and 0,
  // and that third read at 10000 still fits without growing.
  out.samples.resize(pad + static_cast<std::size_t>(stream->frames() + kChunkFrames) * channels);
  std::fill_n(out.samples.begin(), pad, 0.0f);
  std::size_t used = pad;
  for (;;) {
    if (out.samples.size() < used + kChunkFrames * channels)
      out.samples.resize(used + 2 * kChunkFrames * channels);
    const std::int64_t got = stream->Read(out.samples.data() + used, kChunkFrames, out.error);
    // A failure midway drops the frames already decoded, so a caller gets either the whole clip or
    // just the error.
    if (got < 0) return {0, 0, {}, 0, out.error};
    if (got == 0) break;
    used += static_cast<std::size_t>(got * channels);
  }
  out.samples.resize(used);
  out.frequency = stream->frequency();
  out.channels = channels;
  out.padFrames = padFrames;
  return out;
}

}  // namespace engine::audio
