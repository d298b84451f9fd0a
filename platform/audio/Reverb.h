#pragma once
// A small stereo reverb of the Freeverb kind: per channel eight damped comb filters in parallel,
// then four all-passes in series; the right channel's delays are 23 samples longer than the left's,
// which spreads the tail across the stereo field. Each preset sets the room size (the combs'
// feedback), the damping (how fast the highs die), the stereo width and a wet/dry level.
//
// Built on the main thread (every delay line is allocated there, at its full length); Set and
// Process run on the audio thread without allocating.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::audio {

enum class ReverbPreset { None, Room, Hall, Plate };

// "none", "room", "hall", "plate".
std::string_view ReverbPresetName(ReverbPreset preset);
std::optional<ReverbPreset> ParseReverbPreset(std::string_view name);

struct ReverbShape {
  float roomSize;  // 0 to 1: the combs' feedback from 0.7 to 0.98
  float damping;   // 0 to 1
  float width;     // 0 (mono tail) to 1 (each side its own)
  float mix;       // the preset's wet/dry level: 0 dry only, 1 wet only
};

class Reverb {
 public:
  static constexpr int kCombs = 8;
  static constexpr int kAllPasses = 4;

  static ReverbShape ShapeOf(ReverbPreset preset);

  Reverb();

  // Takes a preset and a wet/dry level (0 to 1, clamped); the gains glide there over the next buffer.
  void Set(ReverbPreset preset, float mix);
  ReverbPreset preset() const { return preset_; }
  // Turns the stereo frames in `io` into the reverberated mix, in place.
  void Process(float* io, int frames);
  // True while the preset is on or its tail still sounds after it was turned off.
  bool Active() const { return preset_ != ReverbPreset::None || ringing_; }
  // Forgets the tail at once.
  void Clear();

 private:
  class Comb {
   public:
    explicit Comb(int length) : line_(static_cast<std::size_t>(length), 0.0f) {}
    float Step(float in, float feedback, float damping);
    void Clear();

   private:
    std::vector<float> line_;
    std::size_t at_ = 0;
    float low_ = 0.0f;  // the damping's one-pole low-pass state
  };

  class AllPass {
   public:
    explicit AllPass(int length) : line_(static_cast<std::size_t>(length), 0.0f) {}
    float Step(float in);
    void Clear();

   private:
    std::vector<float> line_;
    std::size_t at_ = 0;
  };

  struct Channel {
    std::vector<Comb> combs;
    std::vector<AllPass> allPasses;
    float Step(float in, float feedback, float damping);
    void Clear();
  };

  struct Gains {
    float dry = 1.0f, wetSame = 0.0f, wetCross = 0.0f;
  };
  static Gains GainsOf(const ReverbShape& shape, float mix);

  std::array<Channel, 2> channels_;
  ReverbPreset preset_ = ReverbPreset::None;
  float feedback_ = 0.0f;
  float damping_ = 0.0f;
  Gains gains_;   // where the last buffer ended
  Gains target_;  // where the next one glides to
  bool ringing_ = false;
  int quietFrames_ = 0;  // frames of the tail in a row below hearing since the preset went off
};

}  // namespace engine::audio
