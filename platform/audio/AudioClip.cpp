#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/WavReader.h"

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::int64_t frames)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      frames_(frames),
      data_(static_cast<std::size_t>((frames + 2 * kPadFrames) * channels), 0.0f) {}

AudioClip::AudioClip(std::string name, int frequency, int channels, audio::PcmBuffer&& padded)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), data_(std::move(padded)) {
  frames_ = static_cast<std::int64_t>(data_.size()) / channels_ - kPadFrames;
  data_.resize(data_.size() + kPadFrames * channels_, 0.0f);
}

AudioClipPtr AudioClip::FromSamples(std::string name, int frequency, int channels,
                                    std::span<const float> interleaved) {
  if (frequency <= 0 || channels < 1 || channels > 2) return nullptr;
  const auto frames = static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
  auto* clip = new AudioClip(std::move(name), frequency, channels, frames);
  std::copy_n(interleaved.begin(), frames * channels, clip->data_.begin() + kPadFrames * channels);
  return AudioClipPtr(clip);
}

AudioClipResult AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name) {
  const bool wav = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
                   std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
  audio::DecodedPcm pcm = wav ? audio::ReadWav(bytes) : audio::DecodeMp3(bytes, kPadFrames);
  if (!pcm.error.empty()) return {nullptr, name + ": " + pcm.error};
  if (pcm.channels < 1 || pcm.channels > 2)
    return {nullptr, name + ": unsupported channel count " + std::to_string(pcm.channels)};
  if (pcm.samples.size() <= static_cast<std::size_t>(pcm.padFrames * pcm.channels))
    return {nullptr, name + ": no audio in the file"};
  if (pcm.padFrames == kPadFrames)
    return {AudioClipPtr(new AudioClip(std::move(name), pcm.frequency, pcm.channels, std::move(pcm.samples))), {}};
  return {FromSamples(std::move(name), pcm.frequency, pcm.channels, pcm.samples), {}};
}

}  // namespace engine
