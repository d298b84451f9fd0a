#include "platform/audio/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace engine::audio {
namespace {

// Vorbis packets can be a few bytes that each decode to thousands of frames. A real stream, even
// at 8 kbit/s, makes fewer than 50 frames per byte; more than this is refused before it fills
// the memory.
constexpr std::int64_t kMostFramesPerByte = 64;
constexpr std::int64_t kMostFramesOfATinyFile = 48000;  // a file under 750 bytes may still hold a second
constexpr int kChunkFrames = 4096;

struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

std::size_t Read(void* into, std::size_t size, std::size_t count, void* source) {
  auto* reader = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  const std::size_t left = reader->bytes.size() - reader->at;
  const std::size_t items = std::min(count, left / size);
  std::memcpy(into, reader->bytes.data() + reader->at, items * size);
  reader->at += items * size;
  return items;
}

// ov_clear in every case once the stream has opened (a failed open has cleared it already).
struct OpenFile {
  OggVorbis_File file{};
  bool open = false;
  ~OpenFile() {
    if (open) ov_clear(&file);
  }
};

}  // namespace

bool IsOgg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

DecodedPcm DecodeOgg(std::span<const std::uint8_t> bytes, int padFrames) {
  DecodedPcm out;
  MemoryReader reader{bytes};
  OpenFile ogg;
  // Read front to back, unseekable: a damaged page then shows as a hole where it is, and nothing
  // is scanned ahead for a length that the decoding finds anyway.
  const ov_callbacks callbacks{Read, nullptr, nullptr, nullptr};
  if (const int rc = ov_open_callbacks(&reader, &ogg.file, nullptr, 0, callbacks); rc < 0) {
    out.error = "not an Ogg Vorbis stream (" + std::to_string(rc) + ")";
    return out;
  }
  ogg.open = true;
  const vorbis_info* info = ov_info(&ogg.file, -1);
  if (!info || info->rate <= 0 || info->channels < 1 || info->channels > 2) {
    out.error = "unsupported Ogg Vorbis stream (" + std::to_string(info ? info->channels : 0) + " channels)";
    return out;
  }
  const int channels = info->channels;
  const long rate = info->rate;
  const std::int64_t mostFrames = std::max<std::int64_t>(
      kMostFramesOfATinyFile, static_cast<std::int64_t>(bytes.size()) * kMostFramesPerByte);
  const auto pad = static_cast<std::size_t>(padFrames) * static_cast<std::size_t>(channels);
  out.samples.assign(pad, 0.0f);
  std::int64_t frames = 0;
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    const long got = ov_read_float(&ogg.file, &pcm, kChunkFrames, &link);
    if (got == 0) break;
    if (got < 0) return {0, 0, {}, 0, "damaged Ogg Vorbis data (" + std::to_string(got) + ")"};
    const vorbis_info* part = ov_info(&ogg.file, link);
    if (!part || part->channels != channels || part->rate != rate)
      return {0, 0, {}, 0, "the Ogg stream changes its rate or channels midway"};
    frames += got;
    if (frames > mostFrames)
      return {0, 0, {}, 0, "the Ogg stream decodes to far more audio than its size allows"};
    const std::size_t at = out.samples.size();
    out.samples.resize(at + static_cast<std::size_t>(got) * channels);  // grows geometrically
    float* into = out.samples.data() + at;
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < channels; ++c) *into++ = pcm[c][i];
  }
  out.frequency = static_cast<int>(rate);
  out.channels = channels;
  out.padFrames = padFrames;
  return out;
}

}  // namespace engine::audio
