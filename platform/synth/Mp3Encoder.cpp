/*
 * Turns interleaved float samples into a whole MP3 in memory. LAME is set up once, fed blocks
 * split into left and right, flushed, and its finished tag frame is then copied over the start of
 * the bytes. The settings must come before lame_init_params, and the tag can only be fetched after
 * the flush. A failure at any step returns empty bytes with a reason, not a partial file.
 */
#include "platform/synth/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Closes the encoder on the early error returns as well as at the normal end.
struct LameDeleter {
  void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

Mp3Encoding Mp3Encoder::Encode(std::span<const float> interleaved, int channels, int sampleRate,
                               const Progress& progress) {
  if (channels != 1 && channels != 2) return {{}, "only mono or stereo sound can be encoded"};
  std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
  if (!lame) return {{}, "cannot set up the MP3 encoder"};
  lame_set_num_channels(lame.get(), channels);
  lame_set_in_samplerate(lame.get(), sampleRate);
  // Equal input and output rates keep LAME from choosing a lower output rate by itself and
  // resampling.
  lame_set_out_samplerate(lame.get(), sampleRate);
  lame_set_mode(lame.get(), channels == 2 ? JOINT_STEREO : MONO);
  lame_set_brate(lame.get(), kKilobitsPerSecond);
  lame_set_quality(lame.get(), kQuality);
  lame_set_bWriteVbrTag(lame.get(), 1);
  if (lame_init_params(lame.get()) < 0) return {{}, "the MP3 encoder refused its settings"};

  Mp3Encoding out;
  // Whole frames only: 5 stereo samples give 2 frames, and the odd last sample is dropped.
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  constexpr std::size_t kBlockFrames = 8192;
  // lame's own bound for one call's output: 1.25 times the samples plus 7200 bytes.
  std::vector<unsigned char> buffer(kBlockFrames * 5 / 4 + 7200);
  std::vector<float> left(kBlockFrames), right(kBlockFrames);
  for (std::size_t at = 0; at < frames; at += kBlockFrames) {
    // The last block is shorter: 20000 frames go in as 8192, 8192 and 3616.
    const std::size_t n = std::min(kBlockFrames, frames - at);
    for (std::size_t i = 0; i < n; ++i) {
      left[i] = interleaved[(at + i) * channels];
      // Mono input fills both sides, so the same two-channel call serves either layout.
      right[i] = channels == 2 ? interleaved[(at + i) * channels + 1] : left[i];
    }
    // LAME holds samples back between calls, so 0 bytes written is normal; only a negative result
    // is a failure.
    const int written =
        lame_encode_buffer_ieee_float(lame.get(), left.data(), right.data(), static_cast<int>(n),
                                      buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) return {{}, "the MP3 encoder failed"};
    out.bytes.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(written));
    if (progress) progress(static_cast<float>(at + n) / static_cast<float>(std::max<std::size_t>(1, frames)));
  }
  // Pushes out the samples LAME still holds; without it the end of the music would be missing.
  const int flushed = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (flushed < 0) return {{}, "the MP3 encoder failed"};
  out.bytes.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(flushed));
  // The tag frame was written first as a placeholder; its final form goes in its place.
  const std::size_t tagSize = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
  // Overwrites the same number of bytes, so the audio frames after the tag stay where they are.
  if (tagSize > 0 && tagSize <= out.bytes.size())
    std::copy(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(tagSize), out.bytes.begin());
  return out;
}

}  // namespace engine
