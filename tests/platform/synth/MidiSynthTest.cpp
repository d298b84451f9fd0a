// The accompaniment's sound: rendered where its notes are, with each channel's instrument and the drum
// kit on channel 10, and encoded so that a decoder hears it at the same time.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/midi/MidiReader.h"
#include "platform/synth/MidiClock.h"
#include "platform/synth/MidiSynth.h"
#include "platform/synth/Mp3Encoder.h"
#include "tests/support/LoudnessMeter.h"
#include "tests/support/MidiBytes.h"

namespace {

using testing_midi::MidiFileBytes;
using testing_midi::TrackBytes;

// The helpers below turn sample positions into seconds with this rate, so they fit only audio
// rendered or decoded at it.
constexpr int kRate = engine::MidiSynth::kSampleRate;

engine::MidiFile Read(const testing_midi::Bytes& bytes) {
  engine::MidiReadResult read = engine::MidiReader::Read(bytes);
  EXPECT_TRUE(read) << read.error;
  return std::move(*read.file);
}

// Tests that need sound skip themselves when the font is not installed; the clock and missing-font
// tests run anyway.
bool HaveSoundFont() {
  return std::filesystem::exists(engine::MidiSynth::kGeneralMidiSoundFont);
}

// The first frame whose sample passes -40 dBFS.
double FirstSound(const std::vector<float>& interleaved, int channels) {
  // Samples of one frame lie side by side, and the whole-number division finds the frame: in
  // stereo, indexes 6 and 7 are both frame 3.
  for (std::size_t i = 0; i < interleaved.size(); ++i)
    if (std::fabs(interleaved[i]) > 0.01f) return static_cast<double>(i / channels) / kRate;
  // Silence gives a time that no expected start can be near.
  return -1.0;
}

// Expects stereo and takes both channels together. Times are cut to whole frames before doubling,
// so the range starts on a frame's first sample. A range beyond the end is shortened, and an empty
// one gives 0 instead of dividing by zero.
double Rms(const std::vector<float>& s, double from, double to) {
  double sum = 0;
  std::size_t n = 0;
  for (auto i = static_cast<std::size_t>(from * kRate) * 2;
       i < static_cast<std::size_t>(to * kRate) * 2 && i < s.size(); ++i, ++n)
    sum += static_cast<double>(s[i]) * s[i];
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// At 120 bpm and 480 ticks a quarter: 960 ticks a second.
TrackBytes Notes(int channel, int program, std::initializer_list<double> seconds, int key = 60) {
  TrackBytes t;
  // 0xC0 is the program change message, with the channel in its low four bits. Channels count from
  // 0 here, so 9 is MIDI channel 10.
  t.Event(0, {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)});
  std::uint32_t at = 0;
  for (const double s : seconds) {
    // Events carry the distance from the previous event. For 1.0 and 2.0 s the first note starts
    // at tick 960 and ends at 1200, so the second waits 1920 - 1200 = 720 ticks. Times must rise
    // by at least the note's 240 ticks, or the unsigned difference wraps around.
    const auto on = static_cast<std::uint32_t>(s * 960);
    t.On(on - at, key, 100, channel).Off(240, key, channel);
    at = on + 240;
  }
  return t.End();
}

TEST(MidiClock, FollowsEveryTempoChange) {
  TrackBytes conductor;
  conductor.Tempo(0, 500000).Tempo(960, 250000).End();  // two beats at 120 bpm, then 240 bpm
  const engine::MidiFile file = Read(MidiFileBytes({conductor, Notes(0, 0, {0.5})}));
  const engine::MidiClock clock(file);
  EXPECT_DOUBLE_EQ(clock.Seconds(480), 0.5);
  EXPECT_DOUBLE_EQ(clock.Seconds(960), 1.0);
  // The first 960 ticks take 1.0 s; the other 480 are one quarter at 250000 microseconds, which
  // adds 0.25 s.
  EXPECT_DOUBLE_EQ(clock.Seconds(1440), 1.25);
}

TEST(MidiSynth, SoundsWhereTheNotesAreAndIsLevelled) {
  if (!HaveSoundFont()) GTEST_SKIP() << "the General MIDI soundfont is not installed";
  TrackBytes conductor;
  conductor.Tempo(0, 500000).End();
  // The last note starts at 3.0 s and lasts 240 ticks, a quarter of a second. That gives the 3.25
  // s expected below before the tail.
  const engine::MidiFile file = Read(MidiFileBytes({conductor, Notes(0, 0, {1.0, 2.0, 3.0})}));
  const engine::SynthRender render = engine::MidiSynth::Render(file, {});
  ASSERT_TRUE(render) << render.error;
  EXPECT_NEAR(FirstSound(render.samples, 2), 1.0, 0.01);
  // Stops 50 ms before the first note, so a slightly early attack does not count as noise.
  EXPECT_LT(Rms(render.samples, 0.0, 0.95), 1e-4);
  EXPECT_GT(Rms(render.samples, 1.0, 1.3), 0.05);
  const double lufs = testsupport::LoudnessMeter::Integrated(render.samples, 2, kRate);
  EXPECT_GT(lufs, -30.0);
  float peak = 0;
  for (const float s : render.samples) peak = std::max(peak, std::fabs(s));
  // The small allowance is for float rounding at the limit.
  EXPECT_LE(peak, engine::MidiSynth::kPeak + 1e-4f);
  // Three notes, then the tail to ring out.
  EXPECT_NEAR(static_cast<double>(render.samples.size()) / 2 / kRate, 3.25 + engine::MidiSynth::kTailSeconds,
              0.01);
}

TEST(MidiSynth, EachChannelPlaysItsProgramAndChannelTenIsTheDrumKit) {
  if (!HaveSoundFont()) GTEST_SKIP() << "the General MIDI soundfont is not installed";
  const auto render = [](int channel, int program) {
    TrackBytes conductor;
    conductor.Tempo(0, 500000).End();
    // Key 38 is the snare on the drum kit, and a low D on any other instrument.
    const engine::MidiFile file = Read(MidiFileBytes({conductor, Notes(channel, program, {0.5}, 38)}));
    return engine::MidiSynth::Render(file, {}).samples;
  };
  // Index 9 is channel ten. Its program is 0 like the piano's, so a difference in sound comes from
  // the channel alone.
  const std::vector<float> piano = render(0, 0), organ = render(0, 19), drums = render(9, 0);
  double pianoVsOrgan = 0, pianoVsDrums = 0;
  for (std::size_t i = 0; i < piano.size() && i < organ.size() && i < drums.size(); ++i) {
    pianoVsOrgan += std::fabs(piano[i] - organ[i]);
    pianoVsDrums += std::fabs(piano[i] - drums[i]);
  }
  // Adds up the differences sample by sample. Equal renders would give 0, so a channel that
  // ignored its program would fail here.
  EXPECT_GT(pianoVsOrgan, 100.0);
  EXPECT_GT(pianoVsDrums, 100.0);
  // A snare is short: it is gone long before a held low piano note would be.
  EXPECT_LT(Rms(drums, 1.2, 1.5), Rms(piano, 0.6, 0.7) * 0.2);
}

TEST(MidiSynth, RendersOnlyTheTracksAsked) {
  if (!HaveSoundFont()) GTEST_SKIP() << "the General MIDI soundfont is not installed";
  TrackBytes conductor;
  conductor.Tempo(0, 500000).End();
  const engine::MidiFile file = Read(MidiFileBytes({conductor, Notes(0, 0, {0.5}), Notes(1, 0, {2.0})}));
  // Tracks count from 0 and the conductor is track 0, so 2 is the track whose note starts at 2.0
  // s. Hearing the other track would put the first sound at 0.5 s.
  const std::vector<int> second = {2};
  const engine::SynthRender render = engine::MidiSynth::Render(file, second);
  EXPECT_NEAR(FirstSound(render.samples, 2), 2.0, 0.01);
}

TEST(MidiSynth, AMissingSoundFontIsAnError) {
  // Needs no installed font, so this test is not skipped. The error must name the path that was
  // tried.
  const engine::MidiFile file = Read(MidiFileBytes({Notes(0, 0, {0.5})}));
  const engine::SynthRender render = engine::MidiSynth::Render(file, {}, "/nonexistent/GM.sf2");
  EXPECT_FALSE(render);
  EXPECT_NE(render.error.find("/nonexistent/GM.sf2"), std::string::npos);
}

TEST(Mp3Encoder, ADecoderHearsTheMusicWhenItWasRendered) {
  if (!HaveSoundFont()) GTEST_SKIP() << "the General MIDI soundfont is not installed";
  TrackBytes conductor;
  conductor.Tempo(0, 500000).End();
  const engine::MidiFile file = Read(MidiFileBytes({conductor, Notes(0, 0, {0.5, 1.5})}));
  const engine::SynthRender render = engine::MidiSynth::Render(file, {});
  const engine::Mp3Encoding mp3 = engine::Mp3Encoder::Encode(render.samples, 2, kRate);
  ASSERT_TRUE(mp3) << mp3.error;
  // 128 kbit/s: 16 kB a second.
  EXPECT_NEAR(static_cast<double>(mp3.bytes.size()), 16000.0 * render.samples.size() / 2 / kRate, 4000.0);
  const auto* data = reinterpret_cast<const std::uint8_t*>(mp3.bytes.data());
  const engine::AudioClipResult decoded = engine::AudioClip::Decode({data, mp3.bytes.size()}, "backing.mp3");
  ASSERT_TRUE(decoded) << decoded.error;
  // MP3 works in fixed-size frames and its encoders add a delay at the start. An uncorrected
  // decode would be longer than the render by more than these 2 ms.
  EXPECT_NEAR(decoded.clip->length(), static_cast<double>(render.samples.size()) / 2 / kRate, 0.002);
  // Compares with the start measured in the render, not with the nominal 0.5 s, so the
  // instrument's own attack cancels out. The clip's channel count is used because the decoder
  // decides it.
  EXPECT_NEAR(FirstSound(decoded.clip->DecodedSamples(), decoded.clip->channels()),
              FirstSound(render.samples, 2), 0.005);
}

}  // namespace
