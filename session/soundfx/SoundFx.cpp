/*
 * Plays one effect at a time on one source and looping menu music on another. A song goes first to
 * the song overload of PlayBGSong, which asks WebRequest for the backing track and hands the clip
 * to the other overload, where playback starts. currentSong remembers which track to resume after
 * an audio session reset.
 */
#include "session/soundfx/SoundFx.h"

#include "data/records/PlayEvents.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSessionSetter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/Settings.h"
#include "songs/download/WebRequest.h"

namespace game {

using engine::Settings;

SoundFx* SoundFx::instance = nullptr;
bool SoundFx::isEnableSound = true;

void SoundFx::Awake() {
  instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  missSubscription_ =
      PlayEvents::OnGameMissTile.Subscribe(this, [this](auto&&...) { PlaySoundFX(missTile); });
  sessionResetSubscription_ = engine::AudioSessionSetter::OnAudioSessionReset.Subscribe(this, [this] {
    // StopBGSong clears currentSong, so a reset after a stop or a lock brings no music back.
    if (!isLockedBGSong && currentSong) {
      const SongDataModel song = *currentSong;
      PlayBGSong(&song);
    }
  });
}

void SoundFx::OnDestroy() {
  missSubscription_.Reset();
  sessionResetSubscription_.Reset();
  if (instance == this) instance = nullptr;
}

bool SoundFx::IsEnableSound() {
  isEnableSound = Settings::GetInt(SOUND_SETTING_OPT, 1) == 1;
  return isEnableSound;
}

void SoundFx::SetIsEnableSound(bool value) {
  if (value == isEnableSound) return;
  // Set before the calls below: PlayBGSong returns at once while this is false.
  isEnableSound = value;
  Settings::SetInt(SOUND_SETTING_OPT, value ? 1 : 0);
  Settings::Save();
  if (!instance) return;
  if (value)
    instance->PlayBGSong(engine::AudioClipPtr());
  else
    instance->StopBGSong();
}

void SoundFx::PlayBGSong(const SongDataModel* song) {
  if (!isEnableSound || isLockedBGSong) return;
  if (!song || !song->urlSongFile || song->urlSongFile->empty()) {
    PlayBGSong(bgSong);
    return;
  }
  currentSong = *song;
  if (!WebRequest::instance) return;
  // The request may outlive this component, so the callback holds a Ref and checks it before use.
  engine::Ref<SoundFx> self(this);
  WebRequest::instance->OnRequestSongMp3(
      song, nullptr,
      [self](const std::shared_ptr<WebRequest::RequestResult>& result) {
        // A failed request changes nothing: the music that was playing goes on.
        if (self && result && result->audioClip) self->PlayBGSong(result->audioClip);
      },
      "");
}

void SoundFx::PlayBGSong(engine::AudioClipPtr clip) {
  if (!isEnableSound || GetStateSongBG() > 0 || !sourceBG) return;
  // Asking for the clip that is already playing leaves it running; a null clip skips this test and
  // starts bgSong from the beginning.
  if (clip && sourceBG->isPlaying() && sourceBG->clip() == clip) return;
  sourceBG->Stop();
  sourceBG->SetClip(clip ? std::move(clip) : bgSong);
  sourceBG->SetLoop(true);
  sourceBG->Play();
}

void SoundFx::StopBGSong() {
  currentSong.reset();
  if (sourceBG && sourceBG->isPlaying()) sourceBG->Stop();
}

void SoundFx::LockBGSongThread() {
  isLockedBGSong = true;
  StopBGSong();
}

void SoundFx::PlaySoundFX(const engine::AudioClipPtr& clip) {
  if (!isEnableSound || !sourceFx) return;
  sourceFx->Stop();
  sourceFx->SetClip(clip);
  sourceFx->Play();
}

void SoundFx::ChangeStateBGSong(int state) {
  // Stored first because PlayBGSong reads it back: with the old 1 still stored, switching to 0
  // would start nothing.
  Settings::SetInt(CACHING_BG_SONG, state);
  Settings::Save();
  if (state <= 0)
    PlayBGSong(bgSong);
  else
    StopBGSong();
}

int SoundFx::GetStateSongBG() {
  return Settings::GetInt(CACHING_BG_SONG, 0);
}

}  // namespace game
