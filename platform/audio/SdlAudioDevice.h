#pragma once
// The SDL audio device: 48 kHz float stereo, the buffer size asked for or whatever the device grants.
// SDL calls the render function on its own thread for every buffer it takes.
#include <cstdint>
#include <string>

namespace engine::audio {

class SdlAudioDevice {
 public:
  using RenderFunction = void (*)(float* out, int frames);

  SdlAudioDevice() = default;
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Opens the default device and starts it; false with `error` set when there is none.
  bool Open(int requestedFrames, RenderFunction render, std::string& error);
  // Stops the device; when it returns, the render function is not running and will not run again.
  void Close();
  bool IsOpen() const { return device_ != 0; }
  int grantedFrames() const { return grantedFrames_; }

 private:
  static void Callback(void* user, std::uint8_t* stream, int bytes);

  std::uint32_t device_ = 0;
  int grantedFrames_ = 0;
  RenderFunction render_ = nullptr;
};

}  // namespace engine::audio
