#pragma once
// The live frame loop's clock while a sound device is open: frame intervals measured by the audio
// the device has taken, so the tiles (moved by frame intervals) stay with the music (moved by the
// device) even when the device's clock runs a little fast or slow. The device's count moves in
// whole buffers (5.3 ms at 256 frames); the clock follows it smoothly, never goes back, and takes
// a long frame (a hitch) as it comes, because the device kept playing through it.
namespace engine {

class AudioFrameClock {
 public:
  // The interval to hand to the frame loop for a frame that lasted `realDeltaSeconds` by the
  // system clock, when the device has taken `deviceSeconds` of audio since it opened.
  double FrameInterval(double realDeltaSeconds, double deviceSeconds);
  double seconds() const { return clock_; }
  void Reset() { *this = AudioFrameClock(); }

 private:
  double clock_ = 0.0;
  bool started_ = false;
};

}  // namespace engine
