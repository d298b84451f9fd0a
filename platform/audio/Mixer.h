#pragma once
// The audio thread's whole world: applies the main thread's commands at the start of each buffer,
// renders every voice into its group's bus or the master bus, shifts the groups' pitch, limits the
// master bus and hands the result to the device (and to the recorder). Never locks, never allocates.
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
  // Fills a group's shifter at once from the voices (re)starting into it (`only`, or every audible
  // voice of the group when null), so the first frame heard is where they stand instead of silence
  // while the shifter fills (about 70 ms). With `handOver`, the frames that would have passed the
  // bypass from there on are handed to the shifter for its cross-fade.
  void Prime(int group, Voice* only, bool handOver);
  void SetGroupPitch(int group, double pitch);
  void RenderChunk(float* out, int frames);
  void Publish();

  SpscRing<AudioCommand>& commands_;
  MixerStatus& status_;
  SpscRing<float>& recording_;
  std::atomic<bool>& recordingOn_;
  std::array<Voice, kMaxVoices> voices_;
  std::array<PitchShifter*, kMaxGroups> shifters_{};
  std::vector<float> master_;
  std::array<std::vector<float>, kMaxGroups> groupBus_;
  std::vector<float> primeIn_;
  std::vector<float> handOver_;
  // What filling a group's shifter lets out, learned once per pitch.
  std::array<double, kMaxGroups> learnedPitch_{};
  std::array<std::int64_t, kMaxGroups> learnedLetOut_{};
  PeakLimiter limiter_;
  std::int64_t frame_ = 0;  // the first frame of the next render
  std::uint64_t appliedSequence_ = 0;
};

}  // namespace engine::audio
