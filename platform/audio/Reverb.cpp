#include "platform/audio/Reverb.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioFormat.h"

namespace engine::audio {
namespace {

// Freeverb's delay lengths, tuned for 44.1 kHz and scaled to the mixer's rate: mutually prime-ish
// lengths of 25 to 37 ms keep the combs' echoes from lining up into a flutter.
constexpr std::array<int, Reverb::kCombs> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, Reverb::kAllPasses> kAllPassLengths = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kAllPassFeedback = 0.5f;
// The combs sum eight copies of the input with gains near 1: this keeps the wet signal near the
// dry one's level.
constexpr float kInputGain = 0.015f;
constexpr float kWetScale = 3.0f;
constexpr float kRoomScale = 0.28f, kRoomOffset = 0.7f;
constexpr float kDampScale = 0.4f;
// A tail below -120 dBFS for 100 ms in a row has died away: the reverb stops working.
constexpr float kSilence = 1e-6f;
constexpr int kQuietFramesToStop = kOutputRate / 10;

int Scaled(int length) {
  return static_cast<int>(std::lround(length * static_cast<double>(kOutputRate) / 44100.0));
}

// Adding then taking away 1e-18 rounds anything below about 6e-26 to 0: the decaying lines never
// reach the denormal range (below 1.2e-38), where each operation would cost tens of times more.
inline float Flushed(float x) {
  constexpr float kFlush = 1e-18f;
  x += kFlush;
  return x - kFlush;
}

}  // namespace

std::string_view ReverbPresetName(ReverbPreset preset) {
  switch (preset) {
    case ReverbPreset::None:
      return "none";
    case ReverbPreset::Room:
      return "room";
    case ReverbPreset::Hall:
      return "hall";
    case ReverbPreset::Plate:
      return "plate";
  }
  return "none";
}

std::optional<ReverbPreset> ParseReverbPreset(std::string_view name) {
  for (ReverbPreset p : {ReverbPreset::None, ReverbPreset::Room, ReverbPreset::Hall, ReverbPreset::Plate})
    if (ReverbPresetName(p) == name) return p;
  return std::nullopt;
}

ReverbShape Reverb::ShapeOf(ReverbPreset preset) {
  switch (preset) {
    case ReverbPreset::None:
      return {0.0f, 0.0f, 1.0f, 0.0f};
    case ReverbPreset::Room:  // about 0.8 s: a small room, soft walls
      return {0.35f, 0.5f, 0.8f, 0.25f};
    case ReverbPreset::Hall:  // about 3 s, the highs dying first
      return {0.85f, 0.35f, 1.0f, 0.35f};
    case ReverbPreset::Plate:  // bright and dense, about 1.8 s
      return {0.7f, 0.1f, 1.0f, 0.3f};
  }
  return {0.0f, 0.0f, 1.0f, 0.0f};
}

Reverb::Reverb() {
  for (int side = 0; side < 2; ++side) {
    Channel& c = channels_[static_cast<std::size_t>(side)];
    for (int length : kCombLengths) c.combs.emplace_back(Scaled(length + side * kStereoSpread));
    for (int length : kAllPassLengths) c.allPasses.emplace_back(Scaled(length + side * kStereoSpread));
  }
}

Reverb::Gains Reverb::GainsOf(const ReverbShape& shape, float mix) {
  const float wet = mix * kWetScale;
  return {1.0f - mix, wet * (shape.width / 2.0f + 0.5f), wet * ((1.0f - shape.width) / 2.0f)};
}

void Reverb::Set(ReverbPreset preset, float mix) {
  mix = std::clamp(mix, 0.0f, 1.0f);
  if (preset == ReverbPreset::None) {
    // The tail goes on dying at the old settings; the input stops reaching it (see Process).
    ringing_ = ringing_ || preset_ != ReverbPreset::None;
    quietFrames_ = 0;
    preset_ = preset;
    return;
  }
  const ReverbShape shape = ShapeOf(preset);
  preset_ = preset;
  feedback_ = shape.roomSize * kRoomScale + kRoomOffset;
  damping_ = shape.damping * kDampScale;
  target_ = GainsOf(shape, mix);
  ringing_ = false;
}

void Reverb::Clear() {
  for (Channel& c : channels_) c.Clear();
  ringing_ = false;
  quietFrames_ = 0;
}

void Reverb::Process(float* io, int frames) {
  if (!Active()) return;
  const bool on = preset_ != ReverbPreset::None;
  // Off, only the tail is left: the input passes by (the caller adds it dry itself).
  const Gains to = on ? target_ : Gains{1.0f, gains_.wetSame, gains_.wetCross};
  const float n = static_cast<float>(frames);
  float peak = 0.0f;
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i + 1) / n;
    const float dry = gains_.dry + (to.dry - gains_.dry) * t;
    const float same = gains_.wetSame + (to.wetSame - gains_.wetSame) * t;
    const float cross = gains_.wetCross + (to.wetCross - gains_.wetCross) * t;
    const float l = io[2 * i], r = io[2 * i + 1];
    const float in = on ? (l + r) * kInputGain : 0.0f;
    const float wetL = channels_[0].Step(in, feedback_, damping_);
    const float wetR = channels_[1].Step(in, feedback_, damping_);
    io[2 * i] = (on ? l * dry : 0.0f) + wetL * same + wetR * cross;
    io[2 * i + 1] = (on ? r * dry : 0.0f) + wetR * same + wetL * cross;
    peak = std::max({peak, std::abs(wetL), std::abs(wetR)});
  }
  gains_ = to;
  if (on) return;
  quietFrames_ = peak < kSilence ? quietFrames_ + frames : 0;
  if (quietFrames_ >= kQuietFramesToStop) Clear();
}

float Reverb::Comb::Step(float in, float feedback, float damping) {
  const float out = line_[at_];
  low_ = Flushed(out * (1.0f - damping) + low_ * damping);
  line_[at_] = Flushed(in + low_ * feedback);
  if (++at_ == line_.size()) at_ = 0;
  return out;
}

void Reverb::Comb::Clear() {
  std::fill(line_.begin(), line_.end(), 0.0f);
  low_ = 0.0f;
  at_ = 0;
}

float Reverb::AllPass::Step(float in) {
  const float delayed = line_[at_];
  line_[at_] = Flushed(in + delayed * kAllPassFeedback);
  if (++at_ == line_.size()) at_ = 0;
  return delayed - in;
}

void Reverb::AllPass::Clear() {
  std::fill(line_.begin(), line_.end(), 0.0f);
  at_ = 0;
}

float Reverb::Channel::Step(float in, float feedback, float damping) {
  float sum = 0.0f;
  for (Comb& c : combs) sum += c.Step(in, feedback, damping);
  for (AllPass& a : allPasses) sum = a.Step(sum);
  return sum;
}

void Reverb::Channel::Clear() {
  for (Comb& c : combs) c.Clear();
  for (AllPass& a : allPasses) a.Clear();
}

}  // namespace engine::audio
