#pragma once
// The audio engine as the main thread sees it. It either plays on the SDL device (the mixer runs on
// SDL's audio thread) or renders offline in the frame loop: exactly the frames of each frame's
// interval (800 at 1/60 s), so a headless run is the same to the sample every time. An external
// device (a test's simulated one) may also pull the frames itself.
//
// Main thread only, except Render, which the device's thread calls.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioCommand.h"
#include "platform/audio/AudioFormat.h"

namespace engine {

namespace audio {
struct GroupStatus;
struct VoiceStatus;
}  // namespace audio

enum class AudioOutput {
  Offline,   // rendered at the end of every frame, as many frames as the frame lasted
  Device,    // the SDL audio device pulls frames on its own thread
  External,  // whoever opened the engine calls Render (simulated devices, benchmarks)
};

struct AudioEngineOptions {
  AudioOutput output = AudioOutput::Offline;
  int bufferFrames = audio::kDefaultBufferFrames;  // asked of the device; it may grant another size
};

class AudioEngine {
 public:
  // False (and an error in the log) when the device cannot be opened; the engine is then closed.
  static bool Open(const AudioEngineOptions& options);
  static void Close();
  static bool IsOpen();
  static AudioOutput output();
  // The buffer size the device granted (the requested one offline).
  static int BufferFrames();

  // Seconds of audio the device has taken since Open: the clock a live frame loop follows.
  static double ClockSeconds();
  static std::int64_t RenderedFrames();
  // The next `frames` stereo frames of the mix; called by the device (any thread, one at a time).
  static void Render(float* out, int frames);

  // Writes everything played from now on to a 32-bit float WAV file, until StopRecording or Close.
  static bool StartRecording(const std::string& path);
  static bool StopRecording();

  // Frees what the mixer no longer reads and writes recorded samples out; the frame loop calls it
  // at the end of every frame while the engine is open.
  static void Update();

 private:
  friend class AudioSource;
  friend class AudioMixerGroup;
  // Changes on every Open: a source or group holding a slot from an earlier engine asks again.
  static std::uint32_t Epoch();
  static int AcquireVoice();
  static void ReleaseVoice(int slot);
  static int AcquireGroup();
  static void ReleaseGroup(int group);
  static void Send(audio::AudioCommand command);
  // Keeps `object` alive until the mixer has applied every command sent so far.
  static void Retire(std::shared_ptr<const void> object);
  static const audio::VoiceStatus& Status(int slot);
  // What the mixer reports of a group; null while the engine is closed.
  static audio::GroupStatus* GroupStatusOf(int group);
};

}  // namespace engine
