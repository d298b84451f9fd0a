#pragma once
// Sounds the notes of every tapped tile with one sample per piano key through a fixed set of 16
// voices, routed through the note bus (NoteBus). The samples a song needs are looked up once, when its tile
// sequence is built; a tap only picks a voice and starts it. A group's first note sounds at once, each later
// one after its distance from the group's start divided by the lap factor, and every note plays at the lap
// factor's rate (later laps sound faster and higher). With every voice busy, a note takes the voice
// of one heard for a while, never one still waiting or just begun while there is another.
#include <map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class AudioSource;
}

namespace game {

struct NoteGroup;
class TileData;

class SoundFontPlayer : public engine::Component {
 public:
  int maxPool = 16;
  std::vector<engine::AudioSource*> aus;         // the voices "0" to "15", in order
  std::map<int, engine::AudioClipPtr> dic_clip;  // key -> sample; a key may map to no clip

  // Listener of GamePlayCtrl::OnNoteParsed: loads the sample of every key the groups use.
  void OnNoteParsed(const std::vector<NoteGroup>& groupNotes);
  // Listener of TileData::OnTileTapped: plays the tile's group.
  void OnTileTapped(TileData* tile);
  // Plays one key at `volume` after `timeDelay` seconds; `duration` (the note's distance from the
  // group's start) changes nothing.
  void PlaySound(int pitch, float duration, float volume, float timeDelay);

  void Awake() override;
  void OnDestroy() override;

 private:
  // A free voice, else a random one of those sounding for 100 ms or more, else the one sounding longest.
  engine::AudioSource* TakeVoice();
  // How long the voice's note has sounded, in seconds (0 while it waits for its delay).
  static float SecondsHeard(const engine::AudioSource& voice);
  static float LapSpeed();

  engine::Subscription tapped_;
  engine::Subscription parsed_;
};

}  // namespace game
