#pragma once
// --video FILE.mp4 (headless, with --replay): from the frame after the play scene's load, every
// frame is drawn into the offscreen surface and encoded, and the mixer's output is recorded beside
// the file; Finish adds that sound and closes the video. Picture and sound start with the same
// frame. The report's "video" says where the video's time 0 is in the run's ("startTime").
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/core/Event.h"
#include "platform/video/VideoEncoder.h"

namespace app {

class VideoCapture {
 public:
  static constexpr int kFramesPerSecond = 60;

  explicit VideoCapture(const Options& options) : options_(options) {}
  ~VideoCapture();
  VideoCapture(const VideoCapture&) = delete;
  VideoCapture& operator=(const VideoCapture&) = delete;

  // Opens the file; false after a line on stderr.
  bool Start();
  // After each headless step: the frame just stepped, drawn and encoded.
  void AfterStep();
  // Adds the sound and closes the file; false after a line on stderr. Call before the audio engine closes.
  bool Finish();

 private:
  bool Failed(const std::string& why);

  const Options& options_;
  engine::VideoEncoder encoder_;
  engine::Subscription sceneLoaded_;
  std::string soundFile_;
  std::vector<std::uint8_t> pixels_;
  bool capturing_ = false;
  bool loadFrame_ = false;  // the frame the play scene was loaded in: its sound is not recorded
  bool failed_ = false;
};

}  // namespace app
