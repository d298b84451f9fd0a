#pragma once
// The audio thread's whole world: applies the main thread's commands at the start of each buffer,
// renders every voice into its group's bus or the master bus, shifts the groups' pitch or
// reverberates them, limits the master bus and hands the result to the device (and to the
// recorder). Never locks, never allocates.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioCommand.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/MixerStatus.h"
#include "platform/audio/PeakLimiter.h"
#include "platform/audio/SpscRing.h"
#include "platform/audio/Voice.h"

namespace engine::audio {

class PitchShifter;
class Reverb;

class Mixer {
 public:
  // 8192 frames (170 ms) fill the shifter's stretch stage and its output store at every pitch.
  static constexpr int kPrimeFrames = 8192;

  Mixer(SpscRing<AudioCommand>& commands, MixerStatus& status, SpscRing<float>& recording,
        std::atomic<bool>& recordingOn);

  // Fills `out` with `frames` interleaved stereo frames: the next frames of the mixer's timeline.
  void Render(float* out, int frames);

 private:
  void Apply(const AudioCommand& c);
  PitchShifter* ShifterOf(const Voice& v) const;
  // The bus a voice renders into; null for a voice of a reverb group whose reverb takes no input.
  float* BusOf(const Voice& v);
  // A voice of a reverb group that is off goes straight to the master bus, exactly as a voice of no
  // group; the meter takes what it added.
  bool RenderPastReverb(Voice& v, int group, int frames);
  void FinishReverbGroup(int group, int frames);
  void Measure(int group, const float* bus, int frames);
  // Fills a group's shifter at once from the voices (re)starting into it (`only`, or every audible
  // voice of the group when null), so the first frame heard is where they stand instead of silence
  // while the shifter fills (about 70 ms). With `handOver`, the frames that would have passed the
  // bypass from there on are handed to the shifter for its cross-fade.
  void Prime(int group, Voice* only, bool handOver);
  void SetGroupPitch(int group, double pitch);
  void RenderChunk(float* out, int frames);
  void Publish(int frames);

  SpscRing<AudioCommand>& commands_;
  MixerStatus& status_;
  SpscRing<float>& recording_;
  std::atomic<bool>& recordingOn_;
  std::array<Voice, kMaxVoices> voices_;
  std::array<PitchShifter*, kMaxGroups> shifters_{};
  std::array<Reverb*, kMaxGroups> reverbs_{};
  std::vector<float> master_;
  std::array<std::vector<float>, kMaxGroups> groupBus_;
  std::vector<float> primeIn_;
  std::vector<float> handOver_;
  std::vector<float> before_;  // the master bus before a voice passing a reverb that is off
  std::vector<float> tail_;    // a reverb's tail once its input is off
  std::array<float, kMaxGroups> meanSquare_{};
  std::array<float, kMaxGroups> peak_{};  // this render's, published at its end
  std::array<double, kMaxGroups> shifterSeconds_{};
  // What filling a group's shifter lets out, learned once per pitch.
  std::array<double, kMaxGroups> learnedPitch_{};
  std::array<std::int64_t, kMaxGroups> learnedLetOut_{};
  PeakLimiter limiter_;
  std::int64_t frame_ = 0;  // the first frame of the next render
  std::uint64_t appliedSequence_ = 0;
};

}  // namespace engine::audio
