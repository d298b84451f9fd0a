#pragma once
// Writes 32-bit float stereo or mono WAV files as samples arrive; Close fills in the chunk sizes.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace engine::audio {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // False (with error()) when the file cannot be created.
  bool Open(const std::string& path, int frequency, int channels);
  bool Append(std::span<const float> interleaved);
  // Writes the header sizes and closes; false when any write failed.
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& error() const { return error_; }
  std::int64_t frames() const { return frames_; }

 private:
  bool WriteHeader();

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
  int frequency_ = 0;
  int channels_ = 0;
  std::int64_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace engine::audio
