/*
 * Turns encoded audio bytes into 16-bit clips and counts the memory of those alive. The content
 * picks the path: WAV and Ogg are read whole as floats and go through FromSamples, while
 * everything else is taken for MP3 and decoded piece by piece through a ClipWriter. Stream hands
 * out a long MP3 clip after its first seconds and normally leaves the rest to a detached thread
 * that takes over the decoder and writer. Readers must stay below the published frame count,
 * because frames past it may still be being written.
 */
#include "platform/audio/AudioClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/audio/ClipWriter.h"
#include "platform/audio/Mp3Stream.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/WavReader.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// The length test comes first, so that neither compare reads past the end of a short buffer.
bool IsWav(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// A quarter of a second per published piece: readers see the decoded count move every ~0.4 ms of
// decoding.
std::int64_t PieceFrames(const audio::Mp3Stream& stream) {
  // At 44100 Hz a piece is 11025 frames; the floor of 1 keeps a tiny rate from asking for 0
  // frames.
  return std::max(1, stream.frequency() / 4);
}

// Decodes up to `frames` more frames into the writer; false (with `error`) when the stream fails.
// A stream that ends before its scanned length leaves the rest silent.
bool DecodeInto(audio::Mp3Stream& stream, audio::ClipWriter& writer, std::int64_t frames,
                std::string& error) {
  while (frames > 0 && !writer.complete()) {
    const std::int64_t piece = std::min({frames, writer.room(), PieceFrames(stream)});
    const std::int64_t got = stream.Read(writer.Next(), piece, error);
    if (got < 0) return false;
    // The end of the stream is not an error: the caller recognises it by a writer that is still
    // incomplete.
    if (got == 0) break;
    writer.Publish(got);
    frames -= got;
  }
  return true;
}

bool& BackgroundDecoding() {
  static bool enabled = true;
  return enabled;
}

// Works in small pieces so that Abandoned is asked again between them and a clip nobody else holds
// soon stops costing time. After an error or an early end the writer is still finished, unless the
// clip was abandoned.
void DecodeRest(audio::Mp3Stream& stream, audio::ClipWriter& writer, const std::string& name) {
  std::string error;
  while (!writer.complete() && !writer.Abandoned()) {
    const std::int64_t before = writer.room();
    if (!DecodeInto(stream, writer, PieceFrames(stream), error)) {
      Log::Error(fmt::format("{}: {}; the rest of the clip stays silent", name, error));
      break;
    }
    // DecodeInto returns true at the end of the stream too, so unchanged room is the sign of it;
    // without this test the loop would spin.
    if (writer.room() == before) break;  // the stream ended early
  }
  if (!writer.Abandoned()) writer.Finish();
}

std::atomic<std::int64_t> liveClipBytes{0};  // clips are made and freed on any thread

// An MP3 stream a clip can hold, or null with the reason in `error`.
std::unique_ptr<audio::Mp3Stream> OpenMp3(std::vector<std::uint8_t> bytes, std::string& error) {
  std::unique_ptr<audio::Mp3Stream> stream = audio::Mp3Stream::Open(std::move(bytes), error);
  if (!stream) return nullptr;
  if (stream->channels() < 1 || stream->channels() > 2) {
    error = "unsupported channel count " + std::to_string(stream->channels());
    return nullptr;
  }
  if (stream->frames() <= 0) {
    error = "no audio in the file";
    return nullptr;
  }
  return stream;
}

// The whole MP3 decoded straight into the clip's storage; a stream that ends before its scanned
// length makes the clip end there.
AudioClipResult DecodeMp3(std::span<const std::uint8_t> bytes, std::string name) {
  std::string error;
  std::unique_ptr<audio::Mp3Stream> stream = OpenMp3({bytes.begin(), bytes.end()}, error);
  if (!stream) return {nullptr, name + ": " + error};
  audio::ClipWriter writer(name, stream->frequency(), stream->channels(), stream->frames());
  if (!DecodeInto(*stream, writer, writer.room(), error)) return {nullptr, name + ": " + error};
  if (!writer.complete()) writer.EndHere();
  if (writer.clip()->samples() == 0) return {nullptr, name + ": no audio in the file"};
  return {writer.clip(), {}};
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::int64_t frames)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), frames_(frames) {
  // For 1000 stereo frames this is (1000 + 2 * 16) * 2 = 2064 samples, or 4128 bytes, with 32 zero
  // samples at each end.
  data_.resize(static_cast<std::size_t>((frames + 2 * kPadFrames) * channels));
  std::fill_n(data_.begin(), kPadFrames * channels, StoredSample{0});
  std::fill_n(data_.end() - kPadFrames * channels, kPadFrames * channels, StoredSample{0});
  countedBytes_ = static_cast<std::int64_t>(data_.size() * sizeof(StoredSample));
  liveClipBytes.fetch_add(countedBytes_, std::memory_order_relaxed);
}

AudioClip::~AudioClip() {
  liveClipBytes.fetch_sub(countedBytes_, std::memory_order_relaxed);
}

std::int64_t AudioClip::LiveBytes() {
  return liveClipBytes.load(std::memory_order_relaxed);
}

AudioClipPtr AudioClip::FromSamples(std::string name, int frequency, int channels,
                                    std::span<const float> interleaved) {
  if (frequency <= 0 || channels < 1 || channels > 2) return nullptr;
  // Integer division drops an incomplete last frame: 5 stereo samples give 2 frames.
  const auto frames = static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
  auto* clip = new AudioClip(std::move(name), frequency, channels, frames);
  std::transform(interleaved.begin(), interleaved.begin() + frames * channels,
                 clip->data_.begin() + kPadFrames * channels, &ToStored);
  clip->decoded_.store(frames, std::memory_order_relaxed);
  return AudioClipPtr(clip);
}

// 1.0 becomes 16384; 2.0 would be 32768 and is held at 32767. NaN, the one value unequal to
// itself, becomes 0, because lrint has no defined result for it.
StoredSample AudioClip::ToStored(float sample) {
  const float scaled = std::clamp(sample * kSampleUnit, -32768.0f, 32767.0f);  // NaN stays NaN here
  return scaled == scaled ? static_cast<StoredSample>(std::lrint(scaled)) : StoredSample{0};
}

std::vector<float> AudioClip::DecodedSamples() const {
  const StoredSample* first = Frame(0);
  std::vector<float> out(static_cast<std::size_t>(decodedFrames() * channels_));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(first[i]) / kSampleUnit;
  return out;
}

void AudioClip::Resize(std::int64_t frames) {
  frames_ = frames;
  data_.resize(static_cast<std::size_t>((frames + 2 * kPadFrames) * channels_));
  data_.shrink_to_fit();
  // The new end may fall on samples that were decoded or never written, so the padding there has
  // to be zeroed again; the front padding doesn't move.
  std::fill_n(data_.end() - kPadFrames * channels_, kPadFrames * channels_, StoredSample{0});
  const auto bytes = static_cast<std::int64_t>(data_.size() * sizeof(StoredSample));
  // Cutting 1000 stereo frames to 900 adds 3728 - 4128 = -400 bytes, and the destructor later
  // takes off the updated figure.
  liveClipBytes.fetch_add(bytes - countedBytes_, std::memory_order_relaxed);
  countedBytes_ = bytes;
}

AudioClipResult AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name) {
  if (!IsWav(bytes) && !audio::IsOgg(bytes)) return DecodeMp3(bytes, std::move(name));
  audio::DecodedPcm pcm = IsWav(bytes) ? audio::ReadWav(bytes) : audio::DecodeOgg(bytes);
  if (!pcm.error.empty()) return {nullptr, name + ": " + pcm.error};
  if (pcm.channels < 1 || pcm.channels > 2)
    return {nullptr, name + ": unsupported channel count " + std::to_string(pcm.channels)};
  // The decoder's leading pad frames are left out of the clip: with 100 of them in stereo, 200
  // samples or fewer leave nothing to play. The test also keeps the subspan offset within the
  // samples.
  if (pcm.samples.size() <= static_cast<std::size_t>(pcm.padFrames) * static_cast<std::size_t>(pcm.channels))
    return {nullptr, name + ": no audio in the file"};
  const auto pad = static_cast<std::size_t>(pcm.padFrames) * static_cast<std::size_t>(pcm.channels);
  return {FromSamples(std::move(name), pcm.frequency, pcm.channels,
                      std::span<const float>(pcm.samples).subspan(pad)),
          {}};
}

void AudioClip::SetBackgroundDecoding(bool enabled) {
  BackgroundDecoding() = enabled;
}

AudioClipResult AudioClip::Stream(std::vector<std::uint8_t> bytes, std::string name) {
  if (IsWav(bytes) || audio::IsOgg(bytes)) return Decode(bytes, std::move(name));
  std::string error;
  std::unique_ptr<audio::Mp3Stream> stream = OpenMp3(std::move(bytes), error);
  if (!stream) return {nullptr, name + ": " + error};
  audio::ClipWriter writer(name, stream->frequency(), stream->channels(), stream->frames());
  AudioClipPtr clip = writer.clip();
  // At 44100 Hz that is 132300 frames; an error within them fails the whole call, whereas a later
  // one only leaves silence.
  if (!DecodeInto(*stream, writer, std::int64_t{kStreamFirstSeconds} * stream->frequency(), error))
    return {nullptr, name + ": " + error};
  if (writer.complete()) return {clip, {}};
  // Shared with the worker, so both are still here when no thread can be started.
  struct Rest {
    std::unique_ptr<audio::Mp3Stream> stream;
    audio::ClipWriter writer;
  };
  auto rest = std::make_shared<Rest>(Rest{std::move(stream), std::move(writer)});
  if (!BackgroundDecoding()) {
    DecodeRest(*rest->stream, rest->writer, name);
    return {clip, {}};
  }
  try {
    // The lambda's copy of rest keeps decoder and writer alive after Stream returns, as nobody
    // joins the thread.
    std::thread([rest, name] { DecodeRest(*rest->stream, rest->writer, name); }).detach();
  } catch (const std::system_error& e) {
    Log::Warning(name + ": no decoding thread (" + e.what() + "); decoding the rest now");
    DecodeRest(*rest->stream, rest->writer, name);
  }
  return {clip, {}};
}

}  // namespace engine
