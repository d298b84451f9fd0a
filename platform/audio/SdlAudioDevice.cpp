#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioFormat.h"

namespace engine::audio {

SdlAudioDevice::~SdlAudioDevice() {
  Close();
}

bool SdlAudioDevice::Open(int requestedFrames, RenderFunction render, std::string& error) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = kOutputChannels;
  want.samples = static_cast<Uint16>(requestedFrames);
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only the buffer size may differ from what we ask; SDL converts rate and format when the
  // hardware wants others, so the mixer always runs at 48 kHz float stereo.
  render_ = render;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  grantedFrames_ = have.samples;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* user, std::uint8_t* stream, int bytes) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  self->render_(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * kOutputChannels));
}

}  // namespace engine::audio
