#pragma once
// Writes an MP4 file: H.264 video from BGRA frames (the offscreen surface's ARGB8888 bytes) and AAC
// audio from interleaved float stereo, through libavformat and libavcodec. Frames are numbered in
// order at a fixed rate; audio is timed by its sample count, from 0 with the first frame.
// One thread feeds one encoder; the pictures are converted and encoded on a worker of its own (two
// at most waiting), so the caller draws the next frame meanwhile.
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
  // x264's preset: "superfast" encodes a 540 x 960 frame in some 2 ms of one core, 15% less than
  // "veryfast" (whose trellis quantisation is a fifth of the work) for a file 1.6 times larger
  // (about 90 KB a second): tiles on flat colours stay sharp either way.
  std::string preset = "superfast";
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
  long long framesWritten() const;  // pictures handed over

  struct State;

 private:
  bool Fail(const std::string& what, int code);
  std::unique_ptr<State> s_;
  std::string error_;
};

}  // namespace engine
