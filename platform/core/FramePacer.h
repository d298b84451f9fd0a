#pragma once
// When to start the next frame. A renderer that claims vsync is believed only once its presents
// come about one refresh apart: software renderers claim it and then return at once (550-800 fps
// measured), which burns a core for frames nobody sees. Until vsync has proved real, and whenever
// there is none, frames are held to the display's refresh on a steady schedule of deadlines.
// Pure arithmetic on the times handed in, so it is tested with a stepped clock.
namespace engine {

class FramePacer {
 public:
  // Presents judged before vsync is believed or not; at 60 Hz about half a second.
  static constexpr int kProbeIntervals = 30;
  // An interval under this share of the refresh was not held by vsync.
  static constexpr double kShortInterval = 0.5;

  FramePacer(double refreshSeconds, bool vsyncClaimed);

  // Called just after each present, with its time in seconds; returns how long to wait before the
  // next frame starts (0: start it now).
  double AfterPresent(double now);

  bool PacesItself() const { return !vsyncTrusted_; }
  bool VsyncDecided() const { return decided_; }
  double refreshInterval() const { return refresh_; }

 private:
  void Judge(double interval);

  double refresh_;
  bool vsyncTrusted_;
  bool decided_;
  double lastPresent_ = -1;
  double deadline_ = -1;
  int probed_ = 0;
  int shortIntervals_ = 0;
};

}  // namespace engine
