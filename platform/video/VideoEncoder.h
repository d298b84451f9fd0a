#pragma once
// Writes an MP4 file: H.264 video from BGRA frames (the offscreen surface's ARGB8888 bytes) and AAC
// audio from interleaved float stereo, through libavformat and libavcodec. Frames are numbered in
// order at a fixed rate; audio is timed by its sample count, from 0 with the first frame.
// Not thread-safe: one thread feeds one encoder.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

struct VideoEncoderOptions {
  int width = 540;
  int height = 960;
  int framesPerSecond = 60;
  int sampleRate = 48000;  // stereo
  int threads = 0;         // encoder threads; 0: as many as the machine has
  // x264's preset: "veryfast" keeps the picture sharp at a fraction of real time's cost.
  std::string preset = "veryfast";
};

class VideoEncoder {
 public:
  VideoEncoder();
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Creates the file and both streams; false with error() set when it cannot.
  bool Open(const std::string& path, const VideoEncoderOptions& options);
  // One picture of width x height BGRA pixels, rows `pitch` bytes apart.
  bool AddFrame(const std::uint8_t* pixels, int pitch);
  // Interleaved stereo samples, any count.
  bool AddAudio(std::span<const float> interleaved);
  // Flushes both encoders and finishes the file; false with error() set when it could not.
  bool Close();

  const std::string& error() const { return error_; }
  long long framesWritten() const;

 private:
  struct State;
  bool Fail(const std::string& what, int code);
  std::unique_ptr<State> s_;
  std::string error_;
};

}  // namespace engine
