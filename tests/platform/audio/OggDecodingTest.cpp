/*
 * Checks Ogg Vorbis decoding against files that sox synthesises during the run, so their rate,
 * length and tones are known from the command. The fixture turns sox arguments into bytes, the
 * decoder turns the bytes into a clip, and a single-frequency filter measures how strong a tone is
 * in one channel. Tones are judged by ratios, since a lossy coding does not give back exact
 * samples. Bad streams must give an error that names the clip.
 */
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
#include "tests/support/ScratchFolder.h"

using namespace engine;

namespace {

// The tone's strength at `hz` in channel `channel` (Goertzel over the whole clip).
double Strength(const AudioClip& clip, int channel, double hz) {
  // The tone's phase advance per sample, in radians. It uses the clip's own rate, so a wrongly
  // decoded rate would also shift the measured frequency.
  const double w = 2 * std::numbers::pi * hz / clip.frequency();
  double s1 = 0, s2 = 0;
  for (std::int64_t i = 0; i < clip.samples(); ++i) {
    const double s = clip.Frame(i)[channel] + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // Dividing by the length gives a mean strength in the clip's own sample units, so the tests
  // compare two strengths and never an absolute level.
  return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / static_cast<double>(clip.samples());
}

class OggDecodingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test sees a missing encoder as
    // a decoding failure.
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    std::filesystem::create_directories(scratch.path());
  }
  // An Ogg Vorbis file made by sox from `synth` arguments.
  std::vector<std::uint8_t> Ogg(const std::string& name, int rate, int channels, const std::string& synth) {
    const std::string path = (scratch.path() / (name + ".ogg")).string();
    const std::string command = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                                " " + path + " synth " + synth;
    // EXPECT, as gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  testsupport::ScratchFolder scratch;
};

TEST_F(OggDecodingTest, DecodesToItsExactLengthRateChannelsAndTones) {
  AudioClipResult mono = AudioClip::Decode(Ogg("mono", 48000, 1, "0.25 sine 440 vol 0.5"), "mono.ogg");
  ASSERT_TRUE(mono) << mono.error;
  EXPECT_EQ(mono.clip->frequency(), 48000);
  EXPECT_EQ(mono.clip->channels(), 1);
  // 0.25 s at 48000 Hz is 12000 frames, with no encoder padding left at either end.
  EXPECT_EQ(mono.clip->samples(), 12000);
  EXPECT_GT(Strength(*mono.clip, 0, 440), 10 * Strength(*mono.clip, 0, 880));

  // Streamed like a backing track: whole at once, the same frames.
  std::vector<std::uint8_t> stereoBytes = Ogg("stereo", 44100, 2, "0.2 sine 440 sine 660 vol 0.5");
  AudioClipResult stereo = AudioClip::Stream(stereoBytes, "stereo.ogg");
  ASSERT_TRUE(stereo) << stereo.error;
  EXPECT_TRUE(stereo.clip->complete());
  EXPECT_EQ(stereo.clip->frequency(), 44100);
  EXPECT_EQ(stereo.clip->channels(), 2);
  // 0.2 s at 44100 Hz is 8820 frames.
  EXPECT_EQ(stereo.clip->samples(), 8820);
  EXPECT_GT(Strength(*stereo.clip, 0, 440), 10 * Strength(*stereo.clip, 0, 660));
  // The ratio is turned round for the right channel, so swapped or mixed channels fail.
  EXPECT_GT(Strength(*stereo.clip, 1, 660), 10 * Strength(*stereo.clip, 1, 440));
}

TEST_F(OggDecodingTest, DamagedOrUnplayableStreamsAreErrors) {
  const std::vector<std::uint8_t> good = Ogg("good", 48000, 1, "3 sine 440");
  // Guards the offsets below: both the 60-byte cut and the 64 bytes from three quarters on need a
  // file this long.
  ASSERT_GT(good.size(), 1000u);
  std::vector<std::uint8_t> noise{'O', 'g', 'g', 'S'};
  for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<std::uint8_t>(i * 7919 % 251));
  std::vector<std::uint8_t> corrupt = good;
  // Past the headers (the first 4 KB or so), inside the audio pages.
  for (std::size_t i = corrupt.size() * 3 / 4; i < corrupt.size() * 3 / 4 + 64; ++i) corrupt[i] ^= 0x5A;
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases{
      {"noise after the capture pattern", noise},
      {"headers cut short", {good.begin(), good.begin() + 60}},
      {"a damaged page", corrupt},
      {"three channels", Ogg("three", 48000, 3, "0.1 sine 440")},
  };
  for (const auto& [name, bytes] : cases) {
    AudioClipResult result = AudioClip::Decode(bytes, name);
    EXPECT_FALSE(result) << name;
    EXPECT_NE(result.error.find(name), std::string::npos) << result.error;
  }
}

}  // namespace
