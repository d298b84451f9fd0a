#pragma once
// --video FILE.mp4 (headless, with --replay): from the frame the play scene is loaded, every frame
// is drawn into the offscreen surface and encoded, and the mixer's output is recorded beside the
// file; Finish adds that sound and closes the video. The recording starts in the frame the first
// picture is drawn, so sound and picture start together.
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
  bool failed_ = false;
};

}  // namespace app
