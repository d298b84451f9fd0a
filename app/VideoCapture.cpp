#include "app/VideoCapture.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "gameplay/PlayScene.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/WavReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/storage/DiskFile.h"

namespace app {

VideoCapture::~VideoCapture() {
  if (soundFile_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(soundFile_, ignored);
}

bool VideoCapture::Failed(const std::string& why) {
  if (!failed_) std::fprintf(stderr, "lanesong: --video %s: %s\n", options_.videoFile.c_str(), why.c_str());
  failed_ = true;
  capturing_ = false;
  return false;
}

bool VideoCapture::Start() {
  engine::VideoEncoderOptions video;
  video.width = engine::Screen::width;
  video.height = engine::Screen::height;
  video.framesPerSecond = kFramesPerSecond;
  video.sampleRate = engine::audio::kOutputRate;
  if (!encoder_.Open(options_.videoFile, video)) return Failed(encoder_.error());
  soundFile_ = options_.videoFile + ".sound.wav";
  pixels_.resize(static_cast<std::size_t>(video.width) * video.height * 4);
  // The scene is loaded at the end of a frame, after that frame's sound was mixed: the recording
  // then holds the sound of the frames from the next one on, and so does the video. (A tap's note
  // is mixed at the end of its frame: with that frame's picture, not a frame before it.)
  sceneLoaded_ = engine::SceneManager::sceneLoaded.Subscribe(this, [this](const std::string& name) {
    if (capturing_ || failed_ || name != game::PlayScene::kSceneName) return;
    if (!engine::AudioEngine::StartRecording(soundFile_)) return void(Failed("the sound cannot be recorded"));
    capturing_ = true;
    loadFrame_ = true;
  });
  return true;
}

void VideoCapture::AfterStep() {
  if (!capturing_) return;
  if (loadFrame_) {
    loadFrame_ = false;
    return;
  }
  if (encoder_.framesWritten() == 0)  // where the video's time 0 is in the run's, for a tap's frame
    engine::RunReport::Root()["video"] = {{"file", options_.videoFile}, {"startTime", engine::Time::time}};
  engine::RenderSystem::DrawFrame();
  const int pitch = engine::Screen::width * 4;
  if (SDL_RenderReadPixels(engine::Renderer::sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                           pitch) != 0)
    return void(Failed(std::string("the frame cannot be read: ") + SDL_GetError()));
  if (!encoder_.AddFrame(pixels_.data(), pitch)) Failed(encoder_.error());
}

bool VideoCapture::Finish() {
  capturing_ = false;
  sceneLoaded_.Reset();
  if (failed_) return false;
  if (encoder_.framesWritten() == 0) return Failed("the replay's run never started: no frame to save");
  if (!engine::AudioEngine::StopRecording()) return Failed("the sound's recording failed");
  // The recording of a long run is large (a 3-minute run is 69 MB of floats): read, encoded, gone.
  const engine::FileReadResult read =
      engine::DiskFile::Read(soundFile_, {std::uint64_t{4} << 30, "recordings"});  // 3 hours
  if (!read.bytes) return Failed(read.error);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.bytes->data());
  const engine::audio::DecodedPcm pcm = engine::audio::ReadWav({bytes, read.bytes->size()});
  if (!pcm.error.empty()) return Failed("the sound's recording cannot be read: " + pcm.error);
  if (!encoder_.AddAudio({pcm.samples.data(), pcm.samples.size()}) || !encoder_.Close())
    return Failed(encoder_.error());
  return true;
}

}  // namespace app
