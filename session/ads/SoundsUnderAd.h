#pragma once
// Keeps the game quiet under a full-screen ad: Hold pauses every source playing in the scenes
// (those started while the ad is up too, as it is called each frame), Release plays on exactly
// the ones it paused. A source the game had paused itself stays as the game left it.
#include <vector>

#include "platform/core/Object.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class SoundsUnderAd {
 public:
  void Hold();
  void Release();

 private:
  std::vector<engine::Ref<engine::AudioSource>> held_;
  std::vector<engine::AudioSource*> found_;  // reused by each Hold
};

}  // namespace game
