/*
 * Streams float samples to a WAVE file whose length is unknown until the end. Open writes a header
 * for zero frames, Append adds samples and counts frames, and Close writes the header again with
 * the final count. The first write error sticks: later Appends are refused until the next Open.
 */
#include "platform/audio/WavWriter.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine::audio {
namespace {

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

}  // namespace

WavWriter::~WavWriter() {
  Close();
}

bool WavWriter::Open(const std::string& path, int frequency, int channels) {
  Close();
  path_ = path;
  frequency_ = frequency;
  channels_ = channels;
  frames_ = 0;
  failed_ = false;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error_ = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  return WriteHeader();
}

// The header is always 58 bytes, so rewriting it leaves the samples after it untouched. The RIFF
// size omits its own first 8 bytes: with no samples it is 50.
bool WavWriter::WriteHeader() {
  // 32-bit float samples (format 3) with the fact chunk that non-PCM formats carry.
  const auto dataBytes = static_cast<std::uint32_t>(frames_ * channels_ * 4);
  std::vector<std::uint8_t> h;
  PutTag(h, "RIFF");
  Put32(h, 4 + 26 + 12 + 8 + dataBytes);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  Put32(h, 18);
  Put16(h, 3);
  Put16(h, static_cast<std::uint16_t>(channels_));
  Put32(h, static_cast<std::uint32_t>(frequency_));
  Put32(h, static_cast<std::uint32_t>(frequency_ * channels_ * 4));
  Put16(h, static_cast<std::uint16_t>(channels_ * 4));
  Put16(h, 32);
  Put16(h, 0);
  PutTag(h, "fact");
  Put32(h, 4);
  Put32(h, static_cast<std::uint32_t>(frames_));
  PutTag(h, "data");
  Put32(h, dataBytes);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size()) {
    failed_ = true;
    error_ = "cannot write " + path_;
  }
  return !failed_;
}

bool WavWriter::Append(std::span<const float> interleaved) {
  if (!file_ || failed_) return false;
  if (std::fwrite(interleaved.data(), sizeof(float), interleaved.size(), file_) != interleaved.size()) {
    failed_ = true;
    error_ = "cannot write " + path_ + ": " + std::strerror(errno);
    return false;
  }
  // Expects whole frames, since the division drops a remainder from the count.
  frames_ += static_cast<std::int64_t>(interleaved.size()) / channels_;
  return true;
}

bool WavWriter::Close() {
  // A repeated Close gives the same result as the first.
  if (!file_) return !failed_;
  if (!failed_) WriteHeader();
  // Closing flushes buffered samples, so a write error may first show here; an earlier error
  // message is kept.
  if (std::fclose(file_) != 0 && !failed_) {
    failed_ = true;
    error_ = "cannot close " + path_;
  }
  file_ = nullptr;
  return !failed_;
}

}  // namespace engine::audio
