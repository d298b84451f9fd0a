#pragma once
// The run's tap timing on the result card: the mean error (early or late), the spread (standard
// deviation) and a small histogram, and under it the figures of the song's best run. A run without a
// judged tap shows none of it. When the run becomes the song's best, its figures are kept beside the
// best score in the player record.
#include <array>
#include <string>

#include "gameplay/timing/HitErrors.h"
#include "platform/core/Component.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class SessionGameData;

class ResultTiming : public engine::Component {
 public:
  static constexpr float kBarHeight = 80.0f;  // the fullest bin's bar

  engine::Text* runLine = nullptr;
  engine::Text* bestLine = nullptr;
  std::array<engine::Image*, HitErrors::kBins> bars{};

  // Builds the row into the card, `top` units below its top.
  static ResultTiming* Build(engine::Transform* card, float top);
  // "12 ms early, spread 18 ms" and the like; "on time" within half a millisecond.
  static std::string Describe(float meanMs, float spreadMs);

  // Shows the run; reads the song's best before the run is credited, so call it before crediting.
  void Show(const HitErrors& run, const SessionGameData& session);
  // After crediting: keeps the run's figures beside the song's best when the run is the new best.
  void KeepIfBest(const SessionGameData& session) const;

 private:
  void ShowBins(const HitErrors& run);

  bool newBest_ = false;
  int taps_ = 0;
  float meanMs_ = 0.0f;
  float spreadMs_ = 0.0f;
};

}  // namespace game
