#pragma once
// An MP3 file in memory, decoded to a clip's stored samples a piece at a time with libmpg123, gapless: the
// encoder's delay and padding (from the LAME/Info header) are cut. Opening scans every frame
// header first, so the exact length is known before the first sample is decoded. One thread at a
// time; the stream may move to another thread between reads.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine::audio {

class Mp3Stream {
 public:
  // Null, with the reason in `error`, when the bytes hold no MPEG audio.
  static std::unique_ptr<Mp3Stream> Open(std::vector<std::uint8_t> bytes, std::string& error);
  ~Mp3Stream();
  Mp3Stream(const Mp3Stream&) = delete;
  Mp3Stream& operator=(const Mp3Stream&) = delete;

  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Frames per channel in the whole stream, delay and padding cut.
  std::int64_t frames() const { return frames_; }

  // Decodes up to `maxFrames` interleaved frames into `out` (kSampleUnit to full scale); 0 at the
  // end of the stream, -1 on an error (then `error` says why).
  std::int64_t Read(StoredSample* out, std::int64_t maxFrames, std::string& error);

 private:
  struct Source;
  Mp3Stream();

  std::unique_ptr<Source> source_;
  int frequency_ = 0;
  int channels_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace engine::audio
