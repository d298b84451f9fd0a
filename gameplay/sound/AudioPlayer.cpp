/*
 * Wraps one audio source that plays the backing track at a variable speed, with a pitch shifter
 * working against the change in pitch. Awake must run first, because the other methods use the
 * source without checking it. OnInit keeps the clip's cache key and address, so that an
 * audio-session reset can drop the clip and fetch it again.
 */
#include "gameplay/sound/AudioPlayer.h"

#include <algorithm>

#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSessionSetter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "songs/download/WebRequest.h"

namespace game {

void AudioPlayer::Awake() {
  source = GetComponent<engine::AudioSource>();
  if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
  mixerGroup_ = engine::AudioMixerGroup::CreatePitchShift("BackingTrack", kPitchParameter);
  source->SetOutputAudioMixerGroup(mixerGroup_);
  // Subscribing with this owner replaces an earlier handler: never subscribed twice.
  sessionReset_ = engine::AudioSessionSetter::OnAudioSessionReset.Subscribe(this, [this] { DoReloadClip(); });
}

void AudioPlayer::OnDestroy() {
  sessionReset_.Reset();
}

void AudioPlayer::OnInit(engine::AudioClipPtr _clip, std::string localPath, std::string url) {
  OnAddClip(std::move(_clip));
  _localPath = std::move(localPath);
  _remotePath = std::move(url);
}

void AudioPlayer::OnAddClip(engine::AudioClipPtr _clip) {
  clip = std::move(_clip);
  // The source is stopped before its clip is swapped, so a new clip waits for Play.
  source->Stop();
  source->SetClip(clip);
}

float AudioPlayer::CurrentTime() const {
  return static_cast<float>(source->time());
}

bool AudioPlayer::HasClip() const {
  return source->clip() != nullptr;
}

void AudioPlayer::Play() {
  source->Stop();
  source->Play();
}

void AudioPlayer::Scale(float _scale) {
  scale = _scale;
  source->SetPitch(_scale);
  // The shifter gets the inverse of the speed: 1.25 gives 0.8 and 0.5 gives 2, which cancel out.
  // Speed 2 would need 0.5 but is held at 0.6, so the music sounds 1.2 times as high.
  if (source->outputAudioMixerGroup())
    source->outputAudioMixerGroup()->SetFloat(
        kPitchParameter, std::clamp(1.0f / scale, kMinPitchCorrection, kMaxPitchCorrection));
}

void AudioPlayer::Pause() {
  source->Pause();
}

void AudioPlayer::Seek(float seekTo) {
  // An ignored seek leaves the position as it was.
  if (!source->clip() || seekTo > source->clip()->length()) return;
  source->SetTime(seekTo);
}

void AudioPlayer::Clear() {
  source->Stop();
  clip = nullptr;
  source->SetClip(nullptr);
}

void AudioPlayer::DoReloadClip() {
  // Without a cache key no song was handed over through OnInit, so there is nothing to fetch.
  if (_localPath.empty()) return;
  engine::Log::Info("Start Reload Clip");
  // The old clip goes first, so HasClip is false until the download answers.
  OnAddClip(nullptr);
  if (!WebRequest::instance) {
    engine::Log::Error("audio: the backing track cannot be reloaded: there is no song-file downloader");
    return;
  }
  // The answer may come after this component is destroyed; the callback checks this reference
  // before touching it.
  engine::Ref<AudioPlayer> self(this);
  WebRequest::instance->OnRequestFile(
      _remotePath, _localPath, "mp3", nullptr,
      [self](const std::shared_ptr<WebRequest::RequestResult>& result) {
        if (!self) return;
        engine::Log::Info("Done Reload Clip");
        // A missing result leaves the source without a clip.
        self->OnAddClip(result ? result->audioClip : nullptr);
      },
      "", false);
}

}  // namespace game
