#pragma once
// Sound outside the notes: the miss sound and the looping menu music, which is the last song's
// backing track or the built-in tune. Honours "SOUND_SETTING_OPT" (sound on when 1) and
// "CACHING_BG_SONG" (menu music off when above 0); the music is locked off while a song is played.
#include <memory>
#include <optional>
#include <string>

#include "data/records/SongDataModel.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class SoundFx : public engine::Component {
 public:
  static constexpr const char* SOUND_SETTING_OPT = "SOUND_SETTING_OPT";
  static constexpr const char* CACHING_BG_SONG = "CACHING_BG_SONG";

  static SoundFx* instance;

  engine::AudioSource* sourceFx = nullptr;  // effects, one at a time
  engine::AudioSource* sourceBG = nullptr;  // the menu music, looping
  engine::AudioClipPtr missTile;
  engine::AudioClipPtr bgSong;
  bool isLockedBGSong = false;
  std::optional<SongDataModel> currentSong;

  // Reads the stored setting; writing stores it and starts or stops the menu music.
  static bool IsEnableSound();
  static void SetIsEnableSound(bool value);

  // The song's backing track as menu music (from the cache, else downloaded); the built-in tune for
  // no song or a song without one.
  void PlayBGSong(const SongDataModel* song);
  void PlayBGSong(engine::AudioClipPtr clip);
  void StopBGSong();
  void LockBGSongThread();
  void UnlockBGSongThread() { isLockedBGSong = false; }
  void PlaySoundFX(const engine::AudioClipPtr& clip);
  void ChangeStateBGSong(int state);
  static int GetStateSongBG();

  void Awake() override;
  void OnDestroy() override;

 private:
  static bool isEnableSound;
  engine::Subscription missSubscription_;
  engine::Subscription sessionResetSubscription_;
};

}  // namespace game
