#pragma once
// The mixer's side of one AudioSource: reads its clip at its rate through the sinc interpolator and
// adds it to a bus. A voice that is cut (stopped, stolen, given another clip) fades out over
// kFadeFrames instead of clicking. A clip still being decoded is read only where it is decoded;
// a voice ahead of the decoder plays silence there and keeps its time. Audio thread only; no
// allocation.
#include <cstdint>

namespace engine {
class AudioClip;
}

namespace engine::audio {

class Voice {
 public:
  // 64 frames (1.3 ms): short enough to free a stolen voice at once, long enough not to click.
  static constexpr int kFadeFrames = 64;

  void SetClip(const AudioClip* clip);
  void SetVolume(float volume) { targetVolume_ = volume; }
  void SetRate(double rate);
  void SetLoop(bool loop) { loop_ = loop; }
  void SetGroup(int group) { group_ = group; }
  int group() const { return group_; }

  // Starts at `position` (clip frames) on output frame `startFrame`.
  void Play(std::uint32_t generation, double position, std::int64_t startFrame);
  void Pause() { paused_ = true; }
  void UnPause() { paused_ = false; }
  void Stop();
  void Seek(std::uint32_t generation, double position);
  // Moves the read position back by `clipFrames` (it may go below 0: silence until it reaches 0).
  void Rewind(double clipFrames) { position_ -= clipFrames; }
  void Release();

  // Adds frames [bufferStart, bufferStart + frames) to `bus` (stereo). Returns true when the voice
  // reached the end of a clip that does not loop during this call.
  bool Render(float* bus, std::int64_t bufferStart, int frames);

  bool active() const { return state_ != State::Idle; }
  bool audible() const { return state_ == State::Playing && !paused_; }
  bool fading() const { return tail_.remaining > 0; }
  std::uint32_t generation() const { return generation_; }
  double position() const { return position_; }
  // Clip frames the voice advances per output frame.
  double step() const { return step_; }

 private:
  enum class State { Idle, Scheduled, Playing };
  struct Tail {
    const AudioClip* clip = nullptr;
    double position = 0.0;
    double step = 1.0;
    int bucket = 0;
    float gain = 0.0f;
    int remaining = 0;
  };

  void CutToTail();
  void UpdateStep();

  const AudioClip* clip_ = nullptr;
  State state_ = State::Idle;
  bool paused_ = false;
  bool loop_ = false;
  int group_ = -1;
  std::uint32_t generation_ = 0;
  double rate_ = 1.0;
  double step_ = 1.0;
  int bucket_ = 0;
  double position_ = 0.0;
  std::int64_t startFrame_ = 0;
  float targetVolume_ = 1.0f;
  float gain_ = 1.0f;
  Tail tail_;
};

}  // namespace engine::audio
