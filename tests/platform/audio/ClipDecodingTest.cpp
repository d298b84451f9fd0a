/*
 * Decodes whole audio files held in memory and compares samples, rates, lengths and error texts
 * with what went in. The WAV input is either built byte by byte or written by the engine's own
 * writer, and the MP3 input comes from the lame command-line encoder, without which those tests
 * are skipped. Files on disk are only a passage to and from these tools and are removed once read
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavWriter.h"
#include "tests/platform/audio/AudioTestSupport.h"

using namespace engine;

namespace {

// A file that can't be opened yields an empty vector, not an error.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The process id keeps test programs running side by side apart; within one process the same name
// gives the same path.
std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("lanesong_audio_" + std::to_string(::getpid()) + "_" + name);
}

// A 16-bit PCM WAV by hand: the format most tools write.
std::vector<std::uint8_t> Pcm16Wav(const std::vector<std::int16_t>& samples, int rate, int channels) {
  std::vector<std::uint8_t> b;
  // WAV numbers are little-endian: 22050 (0x5622) becomes 22 56 00 00.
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
  // The size is in bytes, and samples holds the values of all channels interleaved, so the channel
  // count doesn't enter.
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for the
  // data header, then the data. Three mono samples give 36 + 6 = 42.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second, then bytes per frame: 22050 Hz mono gives 44100 and 2.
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
  // samples() counts frames: six interleaved values in two channels make three. Index 3 below is
  // thus the second frame's right channel.
  EXPECT_EQ(floatClip.clip->samples(), 3);
  EXPECT_FLOAT_EQ(floatClip.clip->DecodedSamples()[3], 1.0f);

  AudioClipResult pcm = AudioClip::Decode(Pcm16Wav({0, 16384, -32768}, 22050, 1), "pcm.wav");
  ASSERT_TRUE(pcm) << pcm.error;
  EXPECT_EQ(pcm.clip->frequency(), 22050);
  // Exact comparison works because 16384 / 32768 and -32768 / 32768 have no rounding error as
  // floats.
  EXPECT_EQ(pcm.clip->DecodedSamples(), (std::vector<float>{0.0f, 0.5f, -1.0f}));
  EXPECT_DOUBLE_EQ(pcm.clip->length(), 3.0 / 22050);
}

TEST(ClipDecodingTest, SamplesAreStoredToTheStepWithHeadroomOverFullScale) {
  // One unit is 1/16384, which leaves room up to just under 2.0 in 16 bits. Halves round to even:
  // 1/32768 is 0.5 units and becomes 0, 3/32768 is 1.5 and becomes 2. Values out of range
  // saturate, and NaN becomes silence.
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
  // These values are whole multiples of 1/16384 (1.25 is 20480 units), so they must come back
  // exactly.
  EXPECT_EQ(AudioClip::FromSamples("loud", 48000, 1, loud)->DecodedSamples(), loud);
}

TEST(ClipDecodingTest, DamagedFilesAreErrorsNotCrashes) {
  std::vector<std::uint8_t> wav = Pcm16Wav({1, 2, 3, 4}, 48000, 1);
  std::vector<std::uint8_t> formatPastEnd = wav;
  // Offset 16 is the low byte of the format chunk's size, after RIFF, its size, WAVE and the
  // chunk's tag. The whole file has only 52 bytes.
  formatPastEnd[16] = 0xFF;  // the format chunk claims 255 bytes
  // Twelve bytes end right after the WAVE tag.
  std::vector<std::uint8_t> noFormat(wav.begin(), wav.begin() + 12);
  std::vector<std::uint8_t> noise(4096);
  // Repeatable noise with values from 0 to 250; as 0xFF never occurs, no MP3 frame sync can turn
  // up by chance.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7919 % 251);
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases{
      {"empty", {}}, {"format past the end", formatPastEnd}, {"no chunks", noFormat}, {"noise", noise}};
  for (const auto& [name, bytes] : cases) {
    AudioClipResult result = AudioClip::Decode(bytes, name);
    EXPECT_FALSE(result) << name;
    // The message must carry the name given to Decode, so that a bad file can be told from its
    // error.
    EXPECT_NE(result.error.find(name), std::string::npos) << result.error;
  }
}

// A mono 44.1 kHz MP3 of `samples`, encoded by lame at 128 kbps from a 16-bit WAV (lame reads a
// float WAV at twice its level).
std::vector<std::uint8_t> EncodedMp3(const std::vector<float>& samples) {
  // Samples must lie within -1 to 1, since 1.0 already maps to 32767, the largest 16-bit value.
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(),
                 [](float s) { return static_cast<std::int16_t>(std::lrint(s * 32767.0f)); });
  const std::filesystem::path wav = TempPath("tone.wav"), mp3 = TempPath("tone.mp3");
  const std::vector<std::uint8_t> wavBytes = Pcm16Wav(pcm, 44100, 1);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before lame reads it.
  std::ofstream(wav, std::ios::binary)
      .write(reinterpret_cast<const char*>(wavBytes.data()), static_cast<std::streamsize>(wavBytes.size()));
  const bool encoded = std::system(("lame --quiet -b 128 " + wav.string() + " " + mp3.string()).c_str()) == 0;
  // A failed encoding gives no bytes, which Decode refuses, so the calling test fails with its
  // message.
  std::vector<std::uint8_t> bytes = encoded ? ReadAll(mp3) : std::vector<std::uint8_t>{};
  std::filesystem::remove(wav);
  std::filesystem::remove(mp3);
  return bytes;
}

TEST(ClipDecodingTest, Mp3DecodesGaplessFromItsFirstRealSample) {
  if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "lame is not installed";
  // 0.5 s of a tone that starts at full level on its first sample.
  const int frames = 22050;
  std::vector<float> tone(frames);
  // A cosine starts at its peak, so leftover encoder delay would show as a quiet first sample.
  for (int i = 0; i < frames; ++i)
    tone[i] = 0.5f * static_cast<float>(std::cos(2 * std::numbers::pi * 441.0 * i / 44100));
  AudioClipResult result = AudioClip::Decode(EncodedMp3(tone), "tone.mp3");
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.clip->frequency(), 44100);
  // 22050 is no multiple of the 1152 samples in an MP3 frame, so the length matches only if the
  // padding is cut.
  EXPECT_EQ(result.clip->samples(), frames) << "the encoder's delay and padding are cut";
  EXPECT_GT(result.clip->DecodedSamples()[0], 0.35f) << "the first sample is the tone's first sample";
}

TEST(ClipDecodingTest, Mp3KeepsItsLevelAndItsOvershootPastFullScale) {
  if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "lame is not installed";
  // A square wave at full scale comes out of the decoder above 1.0 (the lost partials ring).
  const struct {
    const char* name;
    float level;
    bool square;
    float lowestPeak, highestPeak;
  } cases[] = {{"half-level sine", 0.5f, false, 0.45f, 0.55f},
               {"full-scale square", 0.99f, true, 1.05f, 2.0f}};
  // The sine's bounds catch a wrong gain, such as a factor of two. The square's lower bound of
  // 1.05 can't be met if the decoder clips at 1.0.
  for (const auto& c : cases) {
    std::vector<float> wave(22050);
    for (std::size_t i = 0; i < wave.size(); ++i) {
      const double sine = std::sin(2 * std::numbers::pi * 220.0 * static_cast<double>(i) / 44100);
      wave[i] = c.level * static_cast<float>(c.square ? (sine >= 0 ? 1.0 : -1.0) : sine);
    }
    // Both ways of loading must give the same level.
    for (const bool streamed : {false, true}) {
      const std::vector<std::uint8_t> bytes = EncodedMp3(wave);
      AudioClipResult result = streamed ? AudioClip::Stream(bytes, c.name) : AudioClip::Decode(bytes, c.name);
      ASSERT_TRUE(result) << result.error;
      // The peak is meaningful only once the whole clip is decoded, so this comes before the
      // samples are read.
      ASSERT_TRUE(result.clip->complete()) << "shorter than the part decoded before Stream returns";
      float peak = 0.0f;
      for (float s : result.clip->DecodedSamples()) peak = std::max(peak, std::abs(s));
      EXPECT_GE(peak, c.lowestPeak) << c.name << (streamed ? ", streamed" : "");
      EXPECT_LE(peak, c.highestPeak) << c.name << (streamed ? ", streamed" : "");
    }
  }
}

}  // namespace
