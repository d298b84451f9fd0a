#pragma once
// The instrument a `--play-file` run plays with: that run has no session services, so this holds
// the one pack it loads (SamplePacks: from the device when there, else from the content server)
// and is the note player's InstrumentSamples while it exists.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "songs/samples/InstrumentSamples.h"
#include "songs/samples/SamplePacks.h"

namespace app {

class FileRunSamples : public engine::Component, public game::InstrumentSamples {
 public:
  std::vector<engine::AudioClipPtr> clips;
  game::SamplePacks packs;

  int SoundFontCount() const override { return static_cast<int>(clips.size()); }
  engine::AudioClipPtr GetSoundFont(int pitch) const override { return ClipOfKey(clips, pitch); }

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace app
