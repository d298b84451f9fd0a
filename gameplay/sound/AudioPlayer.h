#pragma once
// Plays a song's backing track. The game loop starts it at a tile's note, pauses it on a miss, reads
// its position for the song's speed parts and speeds it up every lap. The track's source runs
// through a mixer group whose pitch shifter is exposed as "MyPitch": speeding up keeps the pitch up
// to a factor of 1 / 0.6, and beyond that the pitch rises with the speed; slowing down (practice, down
// to half speed) keeps the pitch all the way.
#include <memory>
#include <string>

#include "gameplay/BackingTrackControl.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace game {

class AudioPlayer : public engine::Component, public BackingTrackControl {
 public:
  static constexpr const char* kPitchParameter = "MyPitch";
  // The pitch correction stops here: at factor 1 / 0.6 and beyond the music sounds higher.
  static constexpr float kMinPitchCorrection = 0.6f;
  // A slowed track is corrected up to the shifter's limit, a quarter of the speed.
  static constexpr float kMaxPitchCorrection = 4.0f;

  engine::AudioClipPtr clip;              // the clip last handed over
  engine::AudioSource* source = nullptr;  // routed through the "MyPitch" group
  float scale = 1.0f;                     // current speed factor
  std::string _localPath;                 // cache key of the MP3
  std::string _remotePath;                // its download address

  // Takes the clip and remembers where it came from (for a reload).
  void OnInit(engine::AudioClipPtr _clip, std::string localPath, std::string url);
  // Replaces the source's clip, stopping it.
  void OnAddClip(engine::AudioClipPtr _clip);
  float CurrentTime() const override;
  bool HasClip() const override;
  // Stops, then plays from the position of the last Seek.
  void Play() override;
  void Scale(float _scale) override;
  void Pause() override;
  // Ignored without a clip or past the clip's end.
  void Seek(float seekTo) override;
  // Drops the clip.
  void Clear();
  // Listener of the audio-session reset: drops the clip and loads it again through the song-file
  // downloader (from its cache when it is there).
  void DoReloadClip();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::AudioMixerGroup> mixerGroup_;
  engine::Subscription sessionReset_;
};

}  // namespace game
