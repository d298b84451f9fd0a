#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavReader.h"
#include "tests/support/LoudnessMeter.h"
#include "tests/support/ScratchFolder.h"

namespace {

using testsupport::LoudnessMeter;

// Every built-in song and the menu tune play at about one loudness, so that going from the menu into
// a song, or from one song to the next, never jumps.
constexpr double kTargetLufs = -16.0;
constexpr double kToleranceLu = 1.5;

std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<float> StereoTone(double hz, double amplitude, double seconds, int rate = 48000) {
  std::vector<float> s(static_cast<std::size_t>(seconds * rate) * 2);
  for (std::size_t i = 0; i < s.size() / 2; ++i)
    s[2 * i] = s[2 * i + 1] =
        static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return s;
}

TEST(LoudnessMeterTest, ReadsTheReferenceToneAndGatesQuietPartsOut) {
  // The standard's reference: a full-scale 997 Hz tone in both channels reads 0 LUFS.
  EXPECT_NEAR(LoudnessMeter::Integrated(StereoTone(997.0, 1.0, 5.0), 2, 48000), 0.0, 0.05);
  // At 44.1 kHz too, the filters being designed for the rate.
  EXPECT_NEAR(LoudnessMeter::Integrated(StereoTone(997.0, 0.1, 5.0, 44100), 2, 44100), -20.0, 0.05);
  // Silence (absolute gate) and a part 20 LU down (relative gate) do not pull the reading down; only
  // the few blocks across the edges count in part (0.13 LU here).
  std::vector<float> mixed = StereoTone(997.0, 0.1, 5.0);
  mixed.resize(mixed.size() * 2, 0.0f);
  const std::vector<float> quiet = StereoTone(997.0, 0.01, 5.0);
  mixed.insert(mixed.end(), quiet.begin(), quiet.end());
  EXPECT_NEAR(LoudnessMeter::Integrated(mixed, 2, 48000), -20.0, 0.2);
  EXPECT_EQ(LoudnessMeter::Integrated(std::vector<float>(96000, 0.0f), 2, 48000), LoudnessMeter::kSilence);
}

std::vector<int> CatalogueIds() {
  std::ifstream in(LANESONG_SOURCE_DIR "/assets/Embed/songlist_global_v2.txt");
  std::vector<int> ids;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) ids.push_back(std::stoi(line));
  return ids;
}

class SongLoudnessTest : public ::testing::TestWithParam<int> {};

// A first-ever game plays its song for one lap at its own speed, tiles tapping themselves.
TEST_P(SongLoudnessTest, AutoplayRecordingIsNearTheTarget) {
  testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch.path());
  const std::filesystem::path recording = scratch.path() / "song.wav";
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " LANESONG_BINARY_DIR
                              "/app/lanesong --headless --offline "
                              "--autoplay --seconds 200 --assets " LANESONG_SOURCE_DIR "/assets --play " +
                              std::to_string(GetParam()) + " --data-dir " +
                              (scratch.path() / "data").string() + " --record-audio " + recording.string() +
                              " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<std::uint8_t> bytes = Bytes(recording);
  const engine::audio::DecodedPcm pcm = engine::audio::ReadWav(bytes);
  ASSERT_TRUE(pcm.error.empty()) << pcm.error;
  const double lufs =
      LoudnessMeter::Integrated({pcm.samples.data(), pcm.samples.size()}, pcm.channels, pcm.frequency);
  EXPECT_NEAR(lufs, kTargetLufs, kToleranceLu) << "song " << GetParam();
  std::printf("song %d: %.1f LUFS\n", GetParam(), lufs);
}

INSTANTIATE_TEST_SUITE_P(BuiltInSongs, SongLoudnessTest, ::testing::ValuesIn(CatalogueIds()));

TEST(MenuTuneLoudnessTest, IsNearTheSongs) {
  const std::vector<std::uint8_t> bytes = Bytes(LANESONG_SOURCE_DIR "/assets/Music/MenuTune.mp3");
  const engine::AudioClipResult tune = engine::AudioClip::Decode(bytes, "MenuTune");
  ASSERT_TRUE(tune) << tune.error;
  const std::vector<float> samples = tune.clip->DecodedSamples();
  const double lufs = LoudnessMeter::Integrated(samples, tune.clip->channels(), tune.clip->frequency());
  EXPECT_NEAR(lufs, kTargetLufs, kToleranceLu);
  std::printf("menu tune: %.1f LUFS\n", lufs);
}

}  // namespace
