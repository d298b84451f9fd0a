/*
 * Drives an AudioPlayer on an audio engine with external output, where playback moves on only as
 * Render asks for frames, so times can be checked exactly: 48000 frames are one second. The tests
 * cover the rate and its pitch correction, seeking and restarting, and what an audio session reset
 * does to the loaded clip. The last one follows a reset through to the reload, which finishes on
 * another thread and is awaited by stepping frames.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gameplay/sound/AudioPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSessionSetter.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/storage/AppInfo.h"
#include "songs/download/WebRequest.h"
#include "tests/support/StepUntil.h"

using namespace game;

namespace {

class AudioPlayerTest : public ::testing::Test {
 protected:
  // The audio engine is opened before the player's component is added, and TearDown goes the other
  // way: the game objects' engine is reset while the audio engine is still open.
  void SetUp() override {
    engine::Engine::Reset();
    ASSERT_TRUE(engine::AudioEngine::Open({engine::AudioOutput::External}));
    player = engine::GameObject::Create("AudioPlayer")->AddComponent<AudioPlayer>();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::AudioEngine::Close();
  }
  // Advances playback and discards the sound. The buffer holds 256 stereo frames, so longer
  // requests go in pieces and the last one is cut to fit: 4800 frames are 18 pieces of 256 and one
  // of 192.
  void Render(int frames) {
    std::vector<float> buffer(512);
    for (int done = 0; done < frames; done += 256)
      engine::AudioEngine::Render(buffer.data(), std::min(256, frames - done));
  }
  // The value starts at 0, which no case expects, so a parameter missing from the mixer fails the
  // comparison.
  float MyPitch() const {
    float value = 0.0f;
    player->source->outputAudioMixerGroup()->GetFloat("MyPitch", value);
    return value;
  }
  // A quiet 180-second track at 8 kHz, small enough to build in a test.
  static engine::AudioClipPtr Track() {
    return engine::AudioClip::FromSamples("track", 8000, 1, std::vector<float>(180 * 8000, 0.01f));
  }

  AudioPlayer* player = nullptr;
};

TEST_F(AudioPlayerTest, ScaleSetsTheRateAndCorrectsThePitchDownToPointSix) {
  // Below 1 (a practice run at half speed) the whole slowdown is corrected.
  const std::pair<float, float> cases[] = {{0.5f, 2.0f},    {0.7f, 1.4286f}, {1.0f, 1.0f}, {1.2f, 0.8333f},
                                           {1.4f, 0.7143f}, {1.8f, 0.6f},    {2.0f, 0.6f}};
  // The expected pitch is 1 / factor with a floor of 0.6. A factor of 1.4 gives 0.7143, while 1.8
  // would give 0.556 and is held at 0.6.
  for (const auto& [factor, myPitch] : cases) {
    player->Scale(factor);
    EXPECT_FLOAT_EQ(player->scale, factor);
    EXPECT_FLOAT_EQ(player->source->pitch(), factor);
    EXPECT_NEAR(MyPitch(), myPitch, 1e-4) << "factor " << factor;
  }
}

TEST_F(AudioPlayerTest, PlayRestartsAtTheLastSeekAndASeekPastTheEndIsIgnored) {
  EXPECT_FALSE(player->HasClip());
  player->OnInit(Track(), "12_Song_Artist", "http://songs/12.mp3");
  ASSERT_TRUE(player->HasClip());
  player->Seek(30.0f);
  // Playback starts at the 30 s just sought, and one rendered second takes it to 31 s.
  player->Play();
  Render(48000);
  EXPECT_NEAR(player->CurrentTime(), 31.0f, 1e-3);
  // The refused seek must leave the remembered position alone too: the second Play below goes back
  // to 30 s, and 4800 frames later the time is 30.1 s.
  player->Seek(200.0f);
  EXPECT_NEAR(player->CurrentTime(), 31.0f, 1e-3) << "200 s is past the end of a 180 s clip";
  player->Pause();
  Render(4800);
  EXPECT_NEAR(player->CurrentTime(), 31.0f, 1e-3);
  player->Play();  // stop, then play from the last seek
  Render(4800);
  EXPECT_NEAR(player->CurrentTime(), 30.1f, 1e-3);
  player->Clear();
  EXPECT_FALSE(player->HasClip());
  EXPECT_FALSE(player->clip);
}

TEST_F(AudioPlayerTest, AnAudioSessionResetDropsTheClipAtOnce) {
  // The one listener is the player SetUp made. The count falls to 0 at the end, once the player's
  // object is destroyed, so no handler is left behind that refers to a dead player.
  EXPECT_EQ(engine::AudioSessionSetter::OnAudioSessionReset.Count(), 1);
  player->OnInit(Track(), "", "");
  engine::AudioSessionSetter::RaiseAudioSessionReset();
  EXPECT_TRUE(player->HasClip()) << "nothing to reload from: the clip stays";

  player->OnInit(Track(), "12_Song_Artist", "http://songs/12.mp3");
  player->Play();
  engine::LogCapture log;
  // No frame is stepped after this call, so the dropped clip and the stopped source are the work
  // of the event itself and not of a later update.
  engine::AudioSessionSetter::RaiseAudioSessionReset();
  EXPECT_TRUE(log.Contains("Start Reload Clip"));
  EXPECT_FALSE(player->HasClip());
  EXPECT_FALSE(player->source->isPlaying());

  engine::GameObject::DestroyImmediate(player->gameObject());
  EXPECT_EQ(engine::AudioSessionSetter::OnAudioSessionReset.Count(), 0);
}

TEST_F(AudioPlayerTest, AfterAResetTheTrackIsReloadedFromTheSongCacheAndPlaysAgain) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lanesong-reload-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::AppInfo::SetDataFolder(dir.string());
  player->gameObject()->AddComponent<WebRequest>();
  // The cached copy of the track (the address is never reached).
  const std::filesystem::path wav = dir / "track.wav";
  std::filesystem::create_directories(dir);
  engine::audio::WavWriter writer;
  ASSERT_TRUE(writer.Open(wav.string(), 8000, 1));
  // Ten seconds of sound, against the 180 seconds of the clip the player starts with. A length of
  // 10 after the reset therefore proves that the clip came from the cached file.
  writer.Append(std::vector<float>(8000 * 10, 0.01f));
  ASSERT_TRUE(writer.Close());
  std::ifstream in(wav, std::ios::binary);
  // The cache name is the song's name without its underscores, plus an extension: "12_Song_Artist"
  // becomes "12SongArtist.mp3". The bytes stored under it are WAV, so the reload has to go by the
  // content and not by the extension.
  ASSERT_TRUE(WebRequest::SaveFile({std::istreambuf_iterator<char>(in), {}}, "12SongArtist.mp3"));

  player->OnInit(Track(), "12_Song_Artist", "http://127.0.0.1:1/unreachable.mp3");
  player->Play();
  engine::LogCapture log;
  engine::AudioSessionSetter::RaiseAudioSessionReset();
  EXPECT_FALSE(player->HasClip());
  testsupport::StepUntil([&] { return player->HasClip(); }, testsupport::StepLimit::OtherThread());
  ASSERT_TRUE(player->HasClip());
  EXPECT_TRUE(log.Contains("Done Reload Clip"));
  EXPECT_NEAR(player->clip->length(), 10.0, 1e-6);
  player->Seek(2.0f);
  player->Play();
  Render(4800);
  EXPECT_NEAR(player->CurrentTime(), 2.1f, 1e-3);
  // The data folder is a process-wide setting, so it is put back before the folder it points to is
  // removed.
  engine::AppInfo::Reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
