#pragma once
// Decoded PCM, shared and immutable: one clip may play on many sources at once, and the mixer reads
// it without locks because nothing ever changes a decoded frame. A streamed clip plays while the
// rest of it is still being decoded on a worker thread: its length is known from the start, and
// the frames below decodedFrames() are final. Samples are kept as 16-bit integers, half the memory
// of floats (a 3-minute stereo backing track: 32 MiB instead of 63), and read as floats by the mixer.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/PcmBuffer.h"

namespace engine {

class AudioClip;
namespace audio {
class ClipWriter;
}
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A decoded clip, or the reason why there is none.
struct AudioClipResult {
  AudioClipPtr clip;
  std::string error;
  explicit operator bool() const { return clip != nullptr; }
};

// A stored sample: kSampleUnit to full scale, so decoded peaks up to twice full scale (MP3 decoders
// overshoot 1.0 on loud masters) keep their shape; the step, 1/16384, lies 90 dB below full scale.
using StoredSample = std::int16_t;
inline constexpr float kSampleUnit = 16384.0f;

class AudioClip {
 public:
  // Zero frames kept before the first and after the last frame, so the interpolator reads a full
  // window of its 32 taps anywhere in the clip without a bounds check.
  static constexpr int kPadFrames = 16;

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  // The samples of every clip alive now, in bytes (the run report's memory).
  static std::int64_t LiveBytes();

  // Interleaved float samples, 1 or 2 channels.
  static AudioClipPtr FromSamples(std::string name, int frequency, int channels,
                                  std::span<const float> interleaved);
  // MP3 (gapless), WAV or Ogg Vorbis, told apart by content; the name only labels the clip and its errors.
  static AudioClipResult Decode(std::span<const std::uint8_t> bytes, std::string name);
  // Like Decode, but an MP3 longer than kStreamFirstSeconds returns after decoding that much; a
  // worker thread (holding its own reference) decodes the rest, and stops early when nobody else
  // holds the clip any more. An error in the rest is logged, and what is missing stays silent.
  static AudioClipResult Stream(std::vector<std::uint8_t> bytes, std::string name);
  // Decoded before Stream returns (2.4 ms for a 60 s track): a run starts near the beginning,
  // and the worker decodes several hundred times faster than the clip plays, so a voice
  // practically never catches up with it.
  static constexpr int kStreamFirstSeconds = 3;
  // Off: Stream decodes the whole clip before it returns. Headless runs turn it off: they run many
  // times faster than real time, so a voice could overtake the worker, and where it does would
  // change from run to run.
  static void SetBackgroundDecoding(bool enabled);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  std::int64_t samples() const { return frames_; }  // frames per channel
  double length() const { return static_cast<double>(frames_) / frequency_; }
  // Frames [0, decodedFrames()) are final; equals samples() once decoding is complete.
  std::int64_t decodedFrames() const { return decoded_.load(std::memory_order_acquire); }
  bool complete() const { return decodedFrames() == frames_; }
  // Frame i's first sample; i may run kPadFrames past either end (zeros there). Read only below
  // decodedFrames() (or anywhere in a complete clip). A sample is kSampleUnit to full scale.
  const StoredSample* Frame(std::int64_t i) const { return data_.data() + (i + kPadFrames) * channels_; }
  // The decoded frames as interleaved floats (measuring, tests).
  std::vector<float> DecodedSamples() const;
  // A float sample as stored: rounded to the step, held at twice full scale.
  static StoredSample ToStored(float sample);

 private:
  friend class audio::ClipWriter;
  // Room for `frames` frames, none decoded; only the padding is zeroed.
  AudioClip(std::string name, int frequency, int channels, std::int64_t frames);
  // The clip holds `frames` frames from now on (the padding after them zeroed); only while
  // nobody reads it.
  void Resize(std::int64_t frames);

  std::string name_;
  int frequency_;
  int channels_;
  std::int64_t frames_;
  std::atomic<std::int64_t> decoded_{0};
  audio::SampleBuffer<StoredSample> data_;
  std::int64_t countedBytes_ = 0;
};

}  // namespace engine
