#pragma once
// Changes the pitch of a stream and keeps its tempo: SoundTouch stretches the time by 1/pitch (its
// rate stage is left at 1.0, whose filter redesign would allocate), then the sinc interpolator reads
// the stretched stream `pitch` frames per output frame. At pitch 1.0 the stream passes untouched.
// Built on the main thread; Process, SetPitch and Clear run on the audio thread without allocating.
#include <cstdint>
#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace engine::audio {

class PitchShifter {
 public:
  PitchShifter();
  ~PitchShifter();
  PitchShifter(const PitchShifter&) = delete;
  PitchShifter& operator=(const PitchShifter&) = delete;

  // Lowest and highest pitch factors the shifter takes; others are clamped.
  static constexpr double kMinPitch = 0.25;
  static constexpr double kMaxPitch = 4.0;

  void SetPitch(double pitch);
  double pitch() const { return pitch_; }
  // Drops everything inside (a new stream starts).
  void Clear();
  // Shifts `frames` stereo frames of `in` and adds them to `out`.
  void Process(const float* in, float* out, int frames);
  // Input frames taken in but not yet heard: the delay to subtract from a source's read position.
  std::int64_t FramesInFlight() const { return pitch_ == 1.0 ? 0 : fed_ - emitted_; }
  // Frames let out since the last Clear.
  std::int64_t Emitted() const { return emitted_; }

 private:
  void Pull();

  std::unique_ptr<soundtouch::SoundTouch> touch_;
  std::vector<float> stretched_;  // stereo frames out of SoundTouch, not yet read
  int stretchedFrames_ = 0;
  double readPosition_ = 0.0;
  int primeFrames_ = 0;
  bool primed_ = false;
  double pitch_ = 1.0;
  std::int64_t fed_ = 0;
  std::int64_t emitted_ = 0;
};

}  // namespace engine::audio
