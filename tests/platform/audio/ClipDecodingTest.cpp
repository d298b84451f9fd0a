#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavWriter.h"
#include "tests/platform/audio/AudioTestSupport.h"

using namespace engine;

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("lanesong_audio_" + std::to_string(::getpid()) + "_" + name);
}

// A 16-bit PCM WAV by hand: the format most tools write.
std::vector<std::uint8_t> Pcm16Wav(const std::vector<std::int16_t>& samples, int rate, int channels) {
  std::vector<std::uint8_t> b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> 8 * i));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // Byte by byte: a ranged insert here draws a false -Wstringop-overflow from GCC 12 at -O3.
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(data);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return b;
}

TEST(ClipDecodingTest, WavFilesDecodeToTheirSamples) {
  const std::filesystem::path path = TempPath("float.wav");
  audio::WavWriter writer;
  const std::vector<float> written{0.0f, 0.5f, -0.25f, 1.0f, 0.125f, -1.0f};
  ASSERT_TRUE(writer.Open(path.string(), 48000, 2));
  ASSERT_TRUE(writer.Append(written));
  ASSERT_TRUE(writer.Close());
  AudioClipResult floatClip = AudioClip::Decode(ReadAll(path), "float.wav");
  std::filesystem::remove(path);
  ASSERT_TRUE(floatClip) << floatClip.error;
  EXPECT_EQ(floatClip.clip->channels(), 2);
  EXPECT_EQ(floatClip.clip->samples(), 3);
  EXPECT_FLOAT_EQ(floatClip.clip->DecodedSamples()[3], 1.0f);

  AudioClipResult pcm = AudioClip::Decode(Pcm16Wav({0, 16384, -32768}, 22050, 1), "pcm.wav");
  ASSERT_TRUE(pcm) << pcm.error;
  EXPECT_EQ(pcm.clip->frequency(), 22050);
  EXPECT_EQ(pcm.clip->DecodedSamples(), (std::vector<float>{0.0f, 0.5f, -1.0f}));
  EXPECT_DOUBLE_EQ(pcm.clip->length(), 3.0 / 22050);
}

TEST(ClipDecodingTest, SamplesAreStoredToTheStepWithHeadroomOverFullScale) {
  const struct {
    float sample;
    StoredSample stored;
  } cases[] = {{0.0f, 0},         {1.0f, 16384},
               {-1.0f, -16384},   {1.5f, 24576},
               {1.0f / 32768, 0}, {3.0f / 32768, 2},
               {1.999f, 32752},   {2.5f, 32767},
               {-2.5f, -32768},   {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(AudioClip::ToStored(c.sample), c.stored) << c.sample;
  // An MP3's overshoot past full scale keeps its shape through the clip.
  const std::vector<float> loud{1.25f, -1.5f, 0.25f};
  EXPECT_EQ(AudioClip::FromSamples("loud", 48000, 1, loud)->DecodedSamples(), loud);
}

TEST(ClipDecodingTest, DamagedFilesAreErrorsNotCrashes) {
  std::vector<std::uint8_t> wav = Pcm16Wav({1, 2, 3, 4}, 48000, 1);
  std::vector<std::uint8_t> formatPastEnd = wav;
  formatPastEnd[16] = 0xFF;  // the format chunk claims 255 bytes
  std::vector<std::uint8_t> noFormat(wav.begin(), wav.begin() + 12);
  std::vector<std::uint8_t> noise(4096);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7919 % 251);
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases{
      {"empty", {}}, {"format past the end", formatPastEnd}, {"no chunks", noFormat}, {"noise", noise}};
  for (const auto& [name, bytes] : cases) {
    AudioClipResult result = AudioClip::Decode(bytes, name);
    EXPECT_FALSE(result) << name;
    EXPECT_NE(result.error.find(name), std::string::npos) << result.error;
  }
}

TEST(ClipDecodingTest, Mp3DecodesGaplessFromItsFirstRealSample) {
  if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "lame is not installed";
  // 0.5 s of a tone that starts at full level on its first sample.
  const int frames = 22050;
  std::vector<float> tone(frames);
  for (int i = 0; i < frames; ++i)
    tone[i] = 0.5f * static_cast<float>(std::cos(2 * std::numbers::pi * 441.0 * i / 44100));
  const std::filesystem::path wav = TempPath("tone.wav"), mp3 = TempPath("tone.mp3");
  audio::WavWriter writer;
  ASSERT_TRUE(writer.Open(wav.string(), 44100, 1));
  writer.Append(tone);
  ASSERT_TRUE(writer.Close());
  ASSERT_EQ(std::system(("lame --quiet -b 128 " + wav.string() + " " + mp3.string()).c_str()), 0);
  AudioClipResult result = AudioClip::Decode(ReadAll(mp3), "tone.mp3");
  std::filesystem::remove(wav);
  std::filesystem::remove(mp3);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.clip->frequency(), 44100);
  EXPECT_EQ(result.clip->samples(), frames) << "the encoder's delay and padding are cut";
  EXPECT_GT(result.clip->DecodedSamples()[0], 0.35f) << "the first sample is the tone's first sample";
}

}  // namespace
