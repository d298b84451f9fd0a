/*
 * Runs the engine offline for ten frames while it records, then reads the WAV file back. The onset
 * of a voice started in a known frame shows that the recording lines up with the frames to the
 * sample.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PeakLimiter.h"
#include "platform/audio/WavReader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/platform/audio/AudioTestSupport.h"

using namespace engine;

namespace {

TEST(RecordingTest, OfflineFramesRenderExactlyTheirSamplesAndAreRecorded) {
  // The process id keeps test processes running side by side from writing the same file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("lanesong_record_" + std::to_string(::getpid()) + ".wav");
  Engine::Reset();
  ASSERT_TRUE(AudioEngine::Open({AudioOutput::Offline}));
  ASSERT_TRUE(AudioEngine::StartRecording(path.string()));
  auto* source = GameObject::Create("voice")->AddComponent<AudioSource>();
  source->SetClip(audiotest::Constant(0.5f, 0.005));
  for (int frame = 1; frame <= 10; ++frame) {
    if (frame == 4) source->Play();  // during frame 4: heard from the start of frame 4's buffer
    Engine::Step(1.0 / 60.0);
    // 48000 Hz at 60 frames a second is 800 samples for each step.
    EXPECT_EQ(AudioEngine::RenderedFrames(), frame * 800);
  }
  // Closed before the file is read, so that the recording is finished.
  AudioEngine::Close();
  Engine::Reset();

  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(path);
  const audio::DecodedPcm pcm = audio::ReadWav(bytes);
  ASSERT_TRUE(pcm.error.empty()) << pcm.error;
  // 10 frames of 800 samples, interleaved for two channels.
  ASSERT_EQ(pcm.samples.size(), 8000u * 2);
  std::vector<float> left(8000);
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = pcm.samples[2 * i];
  // Three silent frames come first, 2400 samples, and the limiter delays its output by its
  // lookahead.
  EXPECT_EQ(audiotest::FirstAbove(left, 0.25f), 3 * 800 + audio::PeakLimiter::kLookahead);
}

}  // namespace
