#include "app/AudioSetup.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/PlayScene.h"
#include "gameplay/sound/AudioPlayer.h"
#include "gameplay/sound/PlaySceneSound.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioFrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/DiskFile.h"

namespace app {
namespace {

engine::AudioFrameClock liveClock;
engine::Subscription playSceneLoaded;

// A --play-file run builds the play scene on its own: give it its sound players, and the backing
// track when one was named.
void AddPlayFileSound(const std::string& backingTrack) {
  game::GamePlayCtrl* ctrl = game::GamePlayCtrl::instance;
  if (!ctrl || ctrl->audioPlayer) return;  // a scene that brings its own players keeps them
  game::PlaySceneSound sound = game::PlaySceneSound::Build(ctrl);
  if (backingTrack.empty()) return;
  const engine::FileReadResult read =
      engine::DiskFile::Read(backingTrack, engine::file_limits::kBackingTrack);
  if (!read.bytes) {
    engine::Log::Error("audio: the backing track cannot be read: " + read.error);
    return;
  }
  const std::vector<std::uint8_t> bytes(read.bytes->begin(), read.bytes->end());
  engine::AudioClipResult clip = engine::AudioClip::Decode(bytes, backingTrack);
  if (!clip) {
    engine::Log::Error("audio: " + clip.error);
    return;
  }
  sound.audioPlayer->OnInit(clip.clip, "", backingTrack);
}

}  // namespace

bool OpenAudio(const Options& o) {
  engine::AudioEngineOptions audio;
  audio.output = o.headless ? engine::AudioOutput::Offline : engine::AudioOutput::Device;
  if (o.audioBufferFrames) audio.bufferFrames = *o.audioBufferFrames;
  if (!engine::AudioEngine::Open(audio)) {
    engine::Log::Warning("audio: playing without sound");
    audio.output = engine::AudioOutput::Offline;
    engine::AudioEngine::Open(audio);
  }
  liveClock.Reset();
  if (!o.playFile.empty()) {
    playSceneLoaded =
        engine::SceneManager::sceneLoaded.Subscribe([track = o.backingTrack](const std::string& name) {
          if (name == game::PlayScene::kSceneName) AddPlayFileSound(track);
        });
  }
  if (!o.recordAudioFile.empty() && !engine::AudioEngine::StartRecording(o.recordAudioFile)) {
    std::fprintf(stderr, "lanesong: cannot record to %s\n", o.recordAudioFile.c_str());
    return false;
  }
  return true;
}

bool CloseAudio() {
  playSceneLoaded.Reset();
  const bool recorded = engine::AudioEngine::StopRecording();
  engine::AudioEngine::Close();
  return recorded;
}

double LiveFrameInterval(double measuredSeconds) {
  // Without a device, a frame longer than 0.1 s (a dragged window, a breakpoint) counts as 0.1 s,
  // so nothing jumps. With one, the music went on through it, and so must the tiles.
  if (engine::AudioEngine::output() != engine::AudioOutput::Device || !engine::AudioEngine::IsOpen())
    return std::min(0.1, measuredSeconds);
  return liveClock.FrameInterval(measuredSeconds, engine::AudioEngine::ClockSeconds());
}

}  // namespace app
