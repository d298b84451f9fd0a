#include "platform/audio/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace engine::audio {
namespace {

struct HandleDeleter {
  void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};

// The file in memory as a stream mpg123 reads and seeks; reading to its end lets the decoder finish
// the last frame and apply the end padding from the Info header.
struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

mpg123_ssize_t ReadStream(void* handle, void* buffer, std::size_t size) {
  auto* s = static_cast<MemoryStream*>(handle);
  const std::size_t n = std::min(size, s->bytes.size() - s->position);
  if (n > 0) std::memcpy(buffer, s->bytes.data() + s->position, n);
  s->position += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t SeekStream(void* handle, off_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(handle);
  const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(s->position)
                                                                 : static_cast<off_t>(s->bytes.size());
  const off_t target = base + offset;
  if (target < 0 || target > static_cast<off_t>(s->bytes.size())) return -1;
  s->position = static_cast<std::size_t>(target);
  return target;
}

std::string ErrorText(mpg123_handle* h, int code) {
  return std::string("mp3: ") + (h && code == MPG123_ERR ? mpg123_strerror(h) : mpg123_plain_strerror(code));
}

}  // namespace

DecodedPcm DecodeMp3(std::span<const std::uint8_t> bytes, int padFrames) {
  DecodedPcm out;
  out.padFrames = padFrames;
  int err = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &err));
  mpg123_handle* h = handle.get();
  if (!h) return {0, 0, {}, 0, ErrorText(nullptr, err)};
  // Float output straight from the synth; any rate and channel count the stream has.
  mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_FORCE_FLOAT | MPG123_QUIET, 0.0);
  mpg123_format_none(h);
  for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
    mpg123_format(h, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  MemoryStream stream{bytes};
  if ((err = mpg123_replace_reader_handle(h, ReadStream, SeekStream, nullptr)) != MPG123_OK ||
      (err = mpg123_open_handle(h, &stream)) != MPG123_OK)
    return {0, 0, {}, 0, ErrorText(h, err)};

  // Decoded straight into the result, a chunk of 16384 samples at a time.
  constexpr std::size_t kChunk = 16384;
  std::size_t used = 0;
  for (;;) {
    if (out.samples.size() < used + kChunk) out.samples.resize(std::max(out.samples.size() * 3 / 2, used + kChunk));
    std::size_t got = 0;
    err = mpg123_read(h, reinterpret_cast<unsigned char*>(out.samples.data() + used), kChunk * sizeof(float), &got);
    if (err == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(h, &rate, &channels, &encoding);
      if (out.frequency != 0 && (out.frequency != rate || out.channels != channels))
        return {0, 0, {}, 0, "mp3: the format changes inside the stream"};
      if (out.frequency == 0) {
        // The length from the Info header (or an estimate) sizes the result once.
        const off_t frames = std::max<off_t>(0, mpg123_length(h));
        used = static_cast<std::size_t>(padFrames * channels);
        out.samples.resize(used + static_cast<std::size_t>(frames + 2 * padFrames) * channels + kChunk);
        std::fill_n(out.samples.begin(), used, 0.0f);
      }
      out.frequency = static_cast<int>(rate);
      out.channels = channels;
      mpg123_format_none(h);  // keep this one format for the rest of the stream
      mpg123_format(h, rate, channels, MPG123_ENC_FLOAT_32);
    }
    used += got / sizeof(float);
    if (err == MPG123_OK || err == MPG123_NEW_FORMAT) continue;
    if (err == MPG123_DONE) break;
    return {0, 0, {}, 0, ErrorText(h, err)};
  }
  if (out.frequency == 0) return {0, 0, {}, 0, "mp3: no MPEG audio frame found"};
  out.samples.resize(used);
  return out;
}

}  // namespace engine::audio
