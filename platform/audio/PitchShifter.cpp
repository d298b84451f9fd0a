#include "platform/audio/PitchShifter.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/SincKernel.h"

namespace engine::audio {
namespace {

constexpr int kStretchedCapacity = 16384;     // frames; several SoundTouch sequences
constexpr int kLead = SincKernel::kHalf - 1;  // frames the interpolator reads before its position

}  // namespace

PitchShifter::PitchShifter()
    : touch_(std::make_unique<soundtouch::SoundTouch>()),
      stretched_(kStretchedCapacity * 2),
      oldStream_(kCrossFadeFrames * 2, 0.0f),
      newStream_(kMaxChunkFrames * 2, 0.0f),
      discard_(kMaxChunkFrames * 2, 0.0f) {
  touch_->setChannels(kOutputChannels);
  touch_->setSampleRate(kOutputRate);
  touch_->setSetting(SETTING_USE_AA_FILTER, 0);
  touch_->setSetting(SETTING_USE_QUICKSEEK, 1);
  // Fixed sequence settings: the automatic ones change with the tempo, and with them the buffer sizes.
  touch_->setSetting(SETTING_SEQUENCE_MS, 40);
  touch_->setSetting(SETTING_SEEKWINDOW_MS, 15);
  touch_->setSetting(SETTING_OVERLAP_MS, 8);
  SincKernel::Instance();
  // Run the extremes once here, so SoundTouch's buffers reach their working size before the audio
  // thread ever calls it.
  std::vector<float> silence(kMaxChunkFrames * 2, 0.0f);
  for (double pitch : {kMinPitch, kMaxPitch, 0.6}) {
    SetPitch(pitch);
    for (int i = 0; i < 96; ++i) Fill(silence.data(), kMaxChunkFrames);
  }
  primeFrames_ = touch_->getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE) * 3 / 2 + SincKernel::kTaps;
  SetPitch(1.0);
  Clear();
  crossFadeDone_ = kCrossFadeFrames;
}

PitchShifter::~PitchShifter() = default;

void PitchShifter::SetPitch(double pitch) {
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  if (pitch == pitch_) return;
  const bool crossing = pitch_ == 1.0 || pitch == 1.0;
  if (crossing) {
    StartCrossFade();
    if (pitch == 1.0) Drain(oldStream_.data(), kCrossFadeFrames);
    Clear();
  }
  pitch_ = pitch;
  if (pitch == 1.0) return;
  touch_->setTempo(1.0 / pitch);
  const int in = touch_->getSetting(SETTING_NOMINAL_INPUT_SEQUENCE);
  const int out = touch_->getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE);
  // Both sequences hold the same sound; the input one is longer (or shorter) by the skip.
  contentLag_ = std::llround((in - out) / 2.0);
}

void PitchShifter::StartCrossFade() {
  std::fill(oldStream_.begin(), oldStream_.end(), 0.0f);
  crossFadeDone_ = 0;
}

void PitchShifter::HandOver(const float* old, int frames) {
  std::copy_n(old, std::min(frames, kCrossFadeFrames) * 2, oldStream_.begin());
}

void PitchShifter::Clear() {
  touch_->clear();
  std::fill_n(stretched_.begin(), kLead * 2, 0.0f);
  stretchedFrames_ = kLead;
  readPosition_ = kLead;
  primed_ = false;
  fed_ = emitted_ = 0;
}

void PitchShifter::Pull() {
  const auto room = static_cast<unsigned>(kStretchedCapacity - stretchedFrames_);
  stretchedFrames_ +=
      static_cast<int>(touch_->receiveSamples(stretched_.data() + stretchedFrames_ * 2, room));
}

void PitchShifter::Process(const float* in, float* out, int frames) {
  if (crossFadeDone_ >= kCrossFadeFrames) {
    if (pitch_ == 1.0) {
      for (int i = 0; i < frames * 2; ++i) out[i] += in[i];
    } else {
      Stretch(in, out, frames);
    }
    return;
  }
  std::fill_n(newStream_.begin(), frames * 2, 0.0f);
  if (pitch_ == 1.0) {
    std::copy_n(in, frames * 2, newStream_.begin());
  } else {
    Stretch(in, newStream_.data(), frames);
  }
  for (int i = 0; i < frames; ++i) {
    const int done = crossFadeDone_ + i;
    // An equal-gain fade: the two streams hold the same music at the same moment.
    const float fadeIn = done < kCrossFadeFrames ? static_cast<float>(done) / kCrossFadeFrames : 1.0f;
    const float* old = done < kCrossFadeFrames ? &oldStream_[2 * done] : nullptr;
    for (int c = 0; c < 2; ++c)
      out[2 * i + c] += newStream_[2 * i + c] * fadeIn + (old ? old[c] * (1.0f - fadeIn) : 0.0f);
  }
  crossFadeDone_ = std::min(kCrossFadeFrames, crossFadeDone_ + frames);
}

void PitchShifter::Fill(const float* in, int frames) {
  Stretch(in, discard_.data(), frames);
}

void PitchShifter::Stretch(const float* in, float* out, int frames) {
  touch_->putSamples(in, static_cast<unsigned>(frames));
  fed_ += frames;
  Pull();
  // Until one and a half sequences are in, the output stays silent: SoundTouch hands its output out
  // a sequence (40 ms) at a time, and reading must not catch up with it between two of them.
  if (!primed_ && stretchedFrames_ < primeFrames_) return;
  primed_ = true;
  Drain(out, frames);
}

void PitchShifter::Drain(float* out, int frames) {
  const SincKernel& kernel = SincKernel::Instance();
  for (int i = 0; i < frames; ++i) {
    const double whole = std::floor(readPosition_);
    const int index = static_cast<int>(whole);
    if (index + SincKernel::kHalf >= stretchedFrames_) {
      primed_ = false;  // ran dry: wait for the next sequences again
      break;
    }
    float l, r;
    kernel.Stereo(stretched_.data() + (index - kLead) * 2, readPosition_ - whole, 0, l, r);
    out[2 * i] += l;
    out[2 * i + 1] += r;
    readPosition_ += pitch_;
    ++emitted_;
  }
  // Drop what the interpolator will not read again.
  const int consumed = static_cast<int>(std::floor(readPosition_)) - kLead;
  if (consumed > 0) {
    const int keep = stretchedFrames_ - consumed;
    std::memmove(stretched_.data(), stretched_.data() + consumed * 2,
                 static_cast<std::size_t>(keep) * 2 * sizeof(float));
    stretchedFrames_ = keep;
    readPosition_ -= consumed;
  }
}

}  // namespace engine::audio
