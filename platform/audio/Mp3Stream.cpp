#include "platform/audio/Mp3Stream.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine::audio {
namespace {

struct HandleDeleter {
  void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};

std::string ErrorText(mpg123_handle* h, int code) {
  return std::string("mp3: ") + (h && code == MPG123_ERR ? mpg123_strerror(h) : mpg123_plain_strerror(code));
}

}  // namespace

// The file as a stream mpg123 reads and seeks; reading to its end lets the decoder finish the last
// frame and apply the end padding from the Info header.
struct Mp3Stream::Source {
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
  std::unique_ptr<mpg123_handle, HandleDeleter> handle;

  static mpg123_ssize_t Read(void* self, void* buffer, std::size_t size) {
    auto* s = static_cast<Source*>(self);
    const std::size_t n = std::min(size, s->bytes.size() - s->position);
    if (n > 0) std::memcpy(buffer, s->bytes.data() + s->position, n);
    s->position += n;
    return static_cast<mpg123_ssize_t>(n);
  }

  static off_t Seek(void* self, off_t offset, int whence) {
    auto* s = static_cast<Source*>(self);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(s->position)
                                            : static_cast<off_t>(s->bytes.size());
    const off_t target = base + offset;
    if (target < 0 || target > static_cast<off_t>(s->bytes.size())) return -1;
    s->position = static_cast<std::size_t>(target);
    return target;
  }
};

Mp3Stream::Mp3Stream() : source_(std::make_unique<Source>()) {}
Mp3Stream::~Mp3Stream() = default;

std::unique_ptr<Mp3Stream> Mp3Stream::Open(std::vector<std::uint8_t> bytes, std::string& error) {
  std::unique_ptr<Mp3Stream> stream(new Mp3Stream());
  Source& source = *stream->source_;
  source.bytes = std::move(bytes);
  int err = MPG123_OK;
  source.handle.reset(mpg123_new(nullptr, &err));
  mpg123_handle* h = source.handle.get();
  if (!h) {
    error = ErrorText(nullptr, err);
    return nullptr;
  }
  // The synth writes the clip's own samples: 16-bit at half volume puts full scale at
  // kSampleUnit, and the halving is exact, so this is the float output rounded to the step.
  mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
  mpg123_format_none(h);
  for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
    mpg123_format(h, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if ((err = mpg123_volume(h, kSampleUnit / 32768.0)) != MPG123_OK) {
    error = ErrorText(h, err);
    return nullptr;
  }
  long rate = 0;
  int channels = 0, encoding = 0;
  if ((err = mpg123_replace_reader_handle(h, Source::Read, Source::Seek, nullptr)) != MPG123_OK ||
      (err = mpg123_open_handle(h, &source)) != MPG123_OK) {
    error = ErrorText(h, err);
    return nullptr;
  }
  if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
    error = "mp3: no MPEG audio frame found";
    return nullptr;
  }
  // Walking the frame headers (no decoding: about 1 % of the decoding time) gives the exact length.
  if ((err = mpg123_scan(h)) != MPG123_OK) {
    error = ErrorText(h, err);
    return nullptr;
  }
  mpg123_format_none(h);  // keep this one format for the rest of the stream
  mpg123_format(h, rate, channels, MPG123_ENC_SIGNED_16);
  stream->frequency_ = static_cast<int>(rate);
  stream->channels_ = channels;
  stream->frames_ = std::max<off_t>(0, mpg123_length(h));
  return stream;
}

std::int64_t Mp3Stream::Read(StoredSample* out, std::int64_t maxFrames, std::string& error) {
  mpg123_handle* h = source_->handle.get();
  const std::size_t bytes = static_cast<std::size_t>(maxFrames) * channels_ * sizeof(StoredSample);
  std::size_t done = 0;
  while (done < bytes) {
    std::size_t got = 0;
    const int err = mpg123_read(h, reinterpret_cast<unsigned char*>(out) + done, bytes - done, &got);
    done += got;
    if (err == MPG123_OK) continue;
    if (err == MPG123_DONE) break;
    if (err == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(h, &rate, &channels, &encoding);
      if (rate == frequency_ && channels == channels_) continue;
      error = "mp3: the format changes inside the stream";
      return -1;
    }
    error = ErrorText(h, err);
    return -1;
  }
  return static_cast<std::int64_t>(done / (channels_ * sizeof(StoredSample)));
}

}  // namespace engine::audio
