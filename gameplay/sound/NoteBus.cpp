/*
 * The group is created on the first call, and each later call returns the same one.
 */
#include "gameplay/sound/NoteBus.h"

#include "platform/audio/AudioMixerGroup.h"

namespace game {

const std::shared_ptr<engine::AudioMixerGroup>& NoteBus::Group() {
  static const std::shared_ptr<engine::AudioMixerGroup> group =
      engine::AudioMixerGroup::CreateReverb("Notes");
  return group;
}

}  // namespace game
