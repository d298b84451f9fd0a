#include "platform/audio/Voice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/SincKernel.h"

namespace engine::audio {
namespace {

// One stereo frame of `clip` at `position`: exact at whole positions when the clip is read at the
// output rate, band-limited interpolation otherwise.
inline void ReadFrame(const AudioClip& clip, double position, bool exact, int bucket, float& l, float& r) {
  const double whole = std::floor(position);
  const auto i = static_cast<std::int64_t>(whole);
  if (exact) {
    const StoredSample* f = clip.Frame(i);
    l = static_cast<float>(f[0]) / kSampleUnit;
    r = clip.channels() == 2 ? static_cast<float>(f[1]) / kSampleUnit : l;
    return;
  }
  const StoredSample* first = clip.Frame(i - (SincKernel::kHalf - 1));
  const SincKernel& kernel = SincKernel::Instance();
  if (clip.channels() == 2) {
    kernel.Stereo(first, position - whole, bucket, l, r, kSampleUnit);
  } else {
    l = r = kernel.Mono(first, position - whole, bucket, kSampleUnit);
  }
}

// Positions below this read only final frames: the interpolator reads kHalf frames past its
// position, so a clip still being decoded is read up to kHalf frames short of its decoded count.
inline double ReadableEnd(const AudioClip& clip) {
  const std::int64_t decoded = clip.decodedFrames();
  return static_cast<double>(
      decoded == clip.samples() ? decoded : std::max<std::int64_t>(0, decoded - SincKernel::kHalf));
}

}  // namespace

void Voice::SetClip(const AudioClip* clip) {
  Stop();
  clip_ = clip;
  position_ = 0.0;
  UpdateStep();
}

void Voice::SetRate(double rate) {
  rate_ = rate > 0.0 ? rate : 0.0;
  UpdateStep();
}

void Voice::UpdateStep() {
  step_ = clip_ ? rate_ * clip_->frequency() / kOutputRate : rate_;
  bucket_ = SincKernel::Instance().BucketFor(step_);
}

void Voice::Play(std::uint32_t generation, double position, std::int64_t startFrame) {
  CutToTail();
  generation_ = generation;
  position_ = position;
  startFrame_ = startFrame;
  paused_ = false;
  gain_ = targetVolume_;  // a note starts at its first sample at full level: no fade-in
  state_ = clip_ ? State::Scheduled : State::Idle;
}

void Voice::Stop() {
  CutToTail();
  state_ = State::Idle;
  paused_ = false;
}

void Voice::Seek(std::uint32_t generation, double position) {
  CutToTail();
  generation_ = generation;
  position_ = position;
}

void Voice::Release() {
  Stop();
  clip_ = nullptr;
  group_ = -1;
  loop_ = false;
  rate_ = 1.0;
  targetVolume_ = gain_ = 1.0f;
  UpdateStep();
}

void Voice::CutToTail() {
  if (!audible() || !clip_) return;
  tail_ = Tail{clip_, position_, step_, bucket_, gain_, kFadeFrames};
}

bool Voice::Render(float* bus, std::int64_t bufferStart, int frames) {
  if (tail_.remaining > 0) {
    const int n = std::min(frames, tail_.remaining);
    const float dg = tail_.gain / static_cast<float>(tail_.remaining);
    const bool exact = tail_.step == 1.0 && tail_.position == std::floor(tail_.position);
    const double readable = ReadableEnd(*tail_.clip);
    for (int i = 0; i < n && tail_.position < readable; ++i) {
      float l, r;
      ReadFrame(*tail_.clip, tail_.position, exact, tail_.bucket, l, r);
      tail_.gain -= dg;
      bus[2 * i] += l * tail_.gain;
      bus[2 * i + 1] += r * tail_.gain;
      tail_.position += tail_.step;
    }
    tail_.remaining -= n;
  }
  if (state_ == State::Idle || paused_ || !clip_) return false;

  int first = 0;
  if (state_ == State::Scheduled) {
    if (startFrame_ >= bufferStart + frames) return false;
    first = static_cast<int>(std::max<std::int64_t>(0, startFrame_ - bufferStart));
    state_ = State::Playing;
  }
  const std::int64_t length = clip_->samples();
  const double readable = ReadableEnd(*clip_);
  const bool exact = step_ == 1.0 && position_ == std::floor(position_);
  // Volume changes glide over the buffer, so a fader never steps.
  const float dg = (targetVolume_ - gain_) / static_cast<float>(frames - first);
  for (int i = first; i < frames; ++i) {
    if (position_ < 0.0) {  // rewound before the start: silence until the clip begins
      position_ += step_;
      continue;
    }
    if (position_ >= static_cast<double>(length)) {
      if (!loop_ || length == 0) {
        state_ = State::Idle;
        gain_ = targetVolume_;
        return true;
      }
      position_ -= static_cast<double>(length);
    }
    if (position_ >= readable) {  // not decoded yet (practically never): silence, keeping time
      position_ += step_;
      continue;
    }
    float l, r;
    ReadFrame(*clip_, position_, exact, bucket_, l, r);
    gain_ += dg;
    bus[2 * i] += l * gain_;
    bus[2 * i + 1] += r * gain_;
    position_ += step_;
  }
  gain_ = targetVolume_;
  return false;
}

}  // namespace engine::audio
