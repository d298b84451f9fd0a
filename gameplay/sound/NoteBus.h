#pragma once
// The mixer group every tap sound plays through ("Notes"): one for the whole run, so a reverb set
// on it (the developer tools' tap-sounds scene) is heard in play too. Its reverb is off unless set.
#include <memory>

namespace engine {
class AudioMixerGroup;
}

namespace game {

class NoteBus {
 public:
  static const std::shared_ptr<engine::AudioMixerGroup>& Group();
};

}  // namespace game
