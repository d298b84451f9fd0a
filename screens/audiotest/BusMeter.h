#pragma once
// The note bus's level meter: a bar for the RMS, a thin mark for the peak (held, then falling at
// 20 dB a second, as a peak meter's needle does), and both in dBFS as text. Reads the mixer's
// numbers each frame without waiting for the audio thread.
#include <memory>

#include "platform/core/Component.h"

namespace engine {
class AudioMixerGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class BusMeter : public engine::Component {
 public:
  static constexpr float kFloorDb = -60.0f;  // the bar's left end; quieter shows empty
  static constexpr float kFallDbPerSecond = 20.0f;

  std::shared_ptr<engine::AudioMixerGroup> group;
  engine::Image* rmsBar = nullptr;            // filled horizontally
  engine::RectTransform* peakMark = nullptr;  // moved along the bar
  float barWidth = 0.0f;                      // canvas units
  engine::Text* readout = nullptr;

  // dBFS of a linear level, kFloorDb for silence.
  static float Decibels(float level);

  void Update() override;

 private:
  float peakDb_ = kFloorDb;
};

}  // namespace game
