/*
 * Tests clips that can be played while they are still being decoded. A writer fills a clip's
 * storage and publishes a frame count, and readers may use only the frames below that count. Some
 * tests stream MP3 data encoded here by lame and wait for the decoder thread; others drive the
 * writer by hand, which fixes exactly how much is published. The rendered output then shows what a
 * voice does at the edge of the decoded part.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipWriter.h"
#include "platform/audio/PeakLimiter.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/platform/audio/AudioTestSupport.h"
#include "tests/support/StepUntil.h"

using namespace engine;
using audiotest::RenderLeft;

namespace {

// The limiter holds its output back by this many frames, so clip frame n, played from the start at
// 48 kHz, is heard at n + kLatency.
constexpr long kLatency = audio::PeakLimiter::kLookahead;

// Steps frames until the decoder thread has got `done` there.
template <class Done>
bool WaitFor(Done done) {
  return testsupport::StepUntil(done, testsupport::StepLimit::OtherThread());
}

// A stereo 44.1 kHz MP3 of `seconds` of two tones, encoded by lame; empty when lame is missing.
std::vector<std::uint8_t> EncodedTones(double seconds) {
  // The empty result is the sign for callers to skip, so a machine without lame does not fail.
  if (std::system("command -v lame >/dev/null 2>&1") != 0) return {};
  const auto base =
      std::filesystem::temp_directory_path() / ("lanesong_stream_" + std::to_string(::getpid()));
  const std::string wav = base.string() + ".wav", mp3 = base.string() + ".mp3";
  const int rate = 44100;
  std::vector<float> s(static_cast<std::size_t>(seconds * rate) * 2);
  for (std::size_t i = 0; i < s.size() / 2; ++i) {
    s[2 * i] =
        0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate));
    // The right channel has another pitch than the left, so swapped channels would not compare
    // equal.
    s[2 * i + 1] =
        0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 659.3 * static_cast<double>(i) / rate));
  }
  audio::WavWriter writer;
  // The writer must be closed before lame reads the file, as it may still be incomplete until
  // then.
  if (!writer.Open(wav, rate, 2) || !writer.Append(s) || !writer.Close()) return {};
  const bool encoded = std::system(("lame --quiet -b 192 " + wav + " " + mp3).c_str()) == 0;
  std::ifstream in(mp3, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(wav);
  std::filesystem::remove(mp3);
  // The files are gone by now on either path. Bytes of a failed encoding are dropped, so a partial
  // MP3 is never tested.
  return encoded ? bytes : std::vector<std::uint8_t>{};
}

TEST(StreamingClipTest, AClipEndedEarlyEndsAfterItsWrittenFramesWithSilenceAfterThem) {
  audio::ClipWriter writer("short", 48000, 1, 3000);
  // All 3000 frames get the value 0.5, including those that become padding once the clip ends at
  // 1000. The zeros checked below can therefore only come from ending the clip.
  std::fill_n(writer.Next(), writer.room(), AudioClip::ToStored(0.5f));  // written past the end
  writer.Publish(1000);
  writer.EndHere();
  const AudioClipPtr clip = writer.clip();
  EXPECT_EQ(clip->samples(), 1000);
  EXPECT_TRUE(clip->complete());
  EXPECT_EQ(clip->Frame(999)[0], AudioClip::ToStored(0.5f));
  for (int i = 0; i < AudioClip::kPadFrames; ++i)
    EXPECT_EQ(clip->Frame(1000 + i)[0], 0) << "padding frame " << i;
}

TEST(StreamingClipTest, DroppingTheClipWhileItIsDecodedIsSafe) {
  // A minute of sound gives the worker enough to do that the clip is likely to be dropped in
  // mid-decoding.
  const std::vector<std::uint8_t> mp3 = EncodedTones(60.0);
  if (mp3.empty()) GTEST_SKIP() << "lame is not installed";
  AudioClipResult streamed = AudioClip::Stream(mp3, "dropped.mp3");
  ASSERT_TRUE(streamed) << streamed.error;
  // A weak pointer sees the clip being freed without keeping it alive itself.
  const std::weak_ptr<const AudioClip> watch = streamed.clip;
  streamed.clip.reset();
  // The worker notices that nobody holds the clip any more, stops and frees it.
  EXPECT_TRUE(WaitFor([&] { return watch.expired(); }));
}

TEST(StreamingClipTest, WithoutBackgroundDecodingTheClipComesBackWholeAndEqualToAFullDecode) {
  const std::vector<std::uint8_t> mp3 = EncodedTones(10.0);
  if (mp3.empty()) GTEST_SKIP() << "lame is not installed";
  AudioClip::SetBackgroundDecoding(false);
  AudioClipResult streamed = AudioClip::Stream(mp3, "whole.mp3");
  // The switch is shared by the whole process, so it is set back before an ASSERT can leave the
  // test and pass it on to later tests.
  AudioClip::SetBackgroundDecoding(true);
  AudioClipResult full = AudioClip::Decode(mp3, "full.mp3");
  ASSERT_TRUE(streamed) << streamed.error;
  ASSERT_TRUE(full) << full.error;
  ASSERT_TRUE(streamed.clip->complete())
      << streamed.clip->decodedFrames() << " of " << streamed.clip->samples();
  ASSERT_EQ(streamed.clip->samples(), full.clip->samples());
  // Two channels of stored samples per frame, compared byte for byte over the full length.
  EXPECT_EQ(std::memcmp(streamed.clip->Frame(0), full.clip->Frame(0),
                        static_cast<std::size_t>(full.clip->samples()) * 2 * sizeof(engine::StoredSample)),
            0);
}

class StreamingVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ASSERT_TRUE(AudioEngine::Open({AudioOutput::External}));
  }
  void TearDown() override {
    Engine::Reset();
    AudioEngine::Close();
  }
  // A 48 kHz mono clip whose every frame already holds 0.25, with only `published` seconds of
  // them published: a voice that read past the count would play them.
  audio::ClipWriter WrittenAhead(double seconds, double published) {
    audio::ClipWriter writer("ahead", 48000, 1, static_cast<std::int64_t>(seconds * 48000));
    std::fill_n(writer.Next(), writer.room(), AudioClip::ToStored(0.25f));
    writer.Publish(static_cast<std::int64_t>(published * 48000));
    return writer;
  }
  AudioSource* SourceOf(AudioClipPtr clip) {
    auto* source = GameObject::Create("track")->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    return source;
  }
};

TEST_F(StreamingVoiceTest, TheDecodedCountGrowsToTheEndWhileItPlaysAndTheSamplesEqualAFullDecode) {
  const std::vector<std::uint8_t> mp3 = EncodedTones(20.0);
  if (mp3.empty()) GTEST_SKIP() << "lame is not installed";
  AudioClipResult full = AudioClip::Decode(mp3, "full.mp3");
  AudioClipResult streamed = AudioClip::Stream(mp3, "streamed.mp3");
  ASSERT_TRUE(full) << full.error;
  ASSERT_TRUE(streamed) << streamed.error;
  const AudioClip& clip = *streamed.clip;
  EXPECT_EQ(clip.samples(), full.clip->samples()) << "the length is known before the decoding ends";
  EXPECT_EQ(clip.channels(), 2);
  // The first stretch is decoded before Stream returns, so playback can start without waiting.
  EXPECT_GE(clip.decodedFrames(), AudioClip::kStreamFirstSeconds * 44100);

  // The mixer reads it on this thread while the worker decodes.
  SourceOf(streamed.clip)->Play();
  std::int64_t last = 0;
  bool grew = true;
  // Rendering inside the condition keeps the voice reading while the worker writes. A count that
  // ever shrank would clear the flag for good, since it is and-ed with its old value.
  ASSERT_TRUE(WaitFor([&] {
    RenderLeft(256);
    const std::int64_t now = clip.decodedFrames();
    grew = grew && now >= last;
    last = now;
    return clip.complete();
  }));
  EXPECT_TRUE(grew) << "the count never goes back";
  EXPECT_EQ(clip.decodedFrames(), clip.samples());
  EXPECT_EQ(std::memcmp(clip.Frame(0), full.clip->Frame(0),
                        static_cast<std::size_t>(clip.samples()) * 2 * sizeof(engine::StoredSample)),
            0);
}

TEST_F(StreamingVoiceTest, AVoiceReadsOnlyDecodedFramesAndKeepsItsTimeMeanwhile) {
  // Only the first of two seconds is published; rendering 72000 frames, 1.5 s, takes the voice
  // half a second past that point.
  audio::ClipWriter writer = WrittenAhead(2.0, 1.0);
  AudioSource* source = SourceOf(writer.clip());
  source->Play();
  const std::vector<float> out = RenderLeft(72000);
  // The interpolator's window must lie in the decoded part: it stops 16 frames short of the count.
  const long readable = 48000 - 16;
  EXPECT_NEAR(out[kLatency], 0.25f, 1e-6);
  EXPECT_NEAR(out[kLatency + readable - 1], 0.25f, 1e-6);
  // Exact zeros, because the frames beyond the count already hold 0.25 and any read of them would
  // show.
  for (long i = kLatency + readable; i < 72000; ++i) ASSERT_EQ(out[i], 0.0f) << "frame " << i;
  // The position moves on through the silence, so the track stays in step with whatever follows
  // the clock.
  EXPECT_NEAR(source->time(), 1.5, 0.01);

  // What is left of the room is published at once, which completes the clip.
  writer.Publish(writer.room());
  const std::vector<float> later = RenderLeft(4800);
  // Checked 100 frames beyond the latency, when the sound made after publishing has come through
  // the limiter.
  EXPECT_NEAR(later[kLatency + 100], 0.25f, 1e-6) << "heard again once decoded";
}

TEST_F(StreamingVoiceTest, ASeekPastTheDecodedPartPlaysSilenceUntilTheDecoderGetsThere) {
  audio::ClipWriter writer = WrittenAhead(3.0, 1.0);
  AudioSource* source = SourceOf(writer.clip());
  source->SetTime(2.0);
  EXPECT_NEAR(source->time(), 2.0, 1e-9) << "not clamped to the decoded part";
  source->Play();
  const std::vector<float> out = RenderLeft(24000);
  // -1 means that no sample rose above the threshold, here zero.
  EXPECT_EQ(audiotest::FirstAbove(out, 0.0f), -1);
  // 24000 frames are 0.5 s, so silence has moved the position from 2.0 to 2.5.
  EXPECT_NEAR(source->time(), 2.5, 0.01);

  writer.Publish(writer.room());
  EXPECT_TRUE(writer.clip()->complete());
  const std::vector<float> later = RenderLeft(4800);
  EXPECT_NEAR(later[kLatency + 100], 0.25f, 1e-6);
}

}  // namespace
