#pragma once
// Changes the pitch of a stream and keeps its tempo: SoundTouch stretches the time by 1/pitch (its
// rate stage is left at 1.0, whose filter redesign would allocate), then the sinc interpolator reads
// the stretched stream `pitch` frames per output frame. At pitch 1.0 the stream passes untouched.
//
// Entering or leaving that bypass starts a new stream; the output cross-fades from the old one to
// the new one over kCrossFadeFrames instead of falling silent while the new one fills. Leaving the
// bypass, the old stream is what would have passed straight through: the caller hands it over
// (HandOver) together with filling the new stream (Fill); entering it, the old stream is what the
// stretcher still holds.
//
// Built on the main thread; the rest runs on the audio thread without allocating.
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
  // 10 ms: long enough to hide the seam between two streams, short enough not to smear a beat.
  static constexpr int kCrossFadeFrames = 480;

  void SetPitch(double pitch);
  double pitch() const { return pitch_; }
  // Drops the stream inside (a new stream starts); a cross-fade under way goes on.
  void Clear();
  // Shifts `frames` stereo frames of `in` and adds them to `out`.
  void Process(const float* in, float* out, int frames);
  // Takes `frames` stereo frames in and throws away what comes out: fills a new stream.
  void Fill(const float* in, int frames);
  // The old stream's next frames (up to kCrossFadeFrames) for the cross-fade that leaving the
  // bypass started; without them the new stream fades in from silence.
  void HandOver(const float* old, int frames);
  // Input frames taken in but not yet heard: the delay to subtract from a source's read position.
  std::int64_t FramesInFlight() const { return pitch_ == 1.0 ? 0 : fed_ - emitted_ + contentLag_; }
  // Frames let out since the last Clear.
  std::int64_t Emitted() const { return emitted_; }
  // How much later than its nominal place the stretched stream sounds, on average, in input
  // frames: within a sequence the sound plays unstretched and the skip comes at its end, so the
  // lag grows from 0 to (input sequence - output sequence) and back.
  std::int64_t ContentLag() const { return contentLag_; }

 private:
  void Pull();
  // The stretched stream's next frames, added to `out`; stops early when it runs dry.
  void Stretch(const float* in, float* out, int frames);
  // Frames the stretcher can still let out from what it holds, added to `out` (no new input).
  void Drain(float* out, int frames);
  void StartCrossFade();

  std::unique_ptr<soundtouch::SoundTouch> touch_;
  std::vector<float> stretched_;  // stereo frames out of SoundTouch, not yet read
  int stretchedFrames_ = 0;
  double readPosition_ = 0.0;
  int primeFrames_ = 0;
  bool primed_ = false;
  double pitch_ = 1.0;
  std::int64_t fed_ = 0;
  std::int64_t emitted_ = 0;
  std::int64_t contentLag_ = 0;
  std::vector<float> oldStream_;  // the stream faded out, kCrossFadeFrames stereo frames
  std::vector<float> newStream_;  // one chunk of the stream faded in
  std::vector<float> discard_;
  int crossFadeDone_ = kCrossFadeFrames;  // frames of the cross-fade already played
};

}  // namespace engine::audio
