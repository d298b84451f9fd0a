/*
 * Tests the reverb twice: alone, fed with buffers made here, and inside the mixer as the effect of
 * a group. The first tests measure decay time, peak level and the end of the tail from raw output.
 * The group tests render voices through the engine and check that an unused reverb leaves the mix
 * alone and that switching it off lets the tail ring out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Reverb.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/platform/audio/AudioTestSupport.h"

using namespace engine;
using audio::Reverb;
using audio::ReverbPreset;

namespace {

constexpr int kRate = 48000;

// `seconds` of the reverb's left output for a unit impulse at the start, in 256-frame buffers.
std::vector<float> ImpulseResponse(ReverbPreset preset, float mix, double seconds) {
  // A new reverb for each call, so no tail of an earlier response leaks into this one.
  Reverb reverb;
  reverb.Set(preset, mix);
  const int frames = static_cast<int>(seconds * kRate);
  std::vector<float> stereo(static_cast<std::size_t>(frames) * 2, 0.0f);
  stereo[0] = stereo[1] = 1.0f;
  // Counts in frames, while the buffer holds two floats a frame, hence the doubled offset. The
  // last buffer may be shorter than 256.
  for (int done = 0; done < frames; done += 256)
    reverb.Process(stereo.data() + done * 2, std::min(256, frames - done));
  std::vector<float> left(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
  return left;
}

TEST(ReverbTest, HallRingsOverASecondLongerThanNone) {
  const double none = audiotest::DecayTime(ImpulseResponse(ReverbPreset::None, 0.0f, 8.0));
  const double hall = audiotest::DecayTime(ImpulseResponse(ReverbPreset::Hall, 1.0f, 8.0));
  const double room = audiotest::DecayTime(ImpulseResponse(ReverbPreset::Room, 1.0f, 8.0));
  // Compared with the decay time of the dry impulse, so the measuring method's own offset drops
  // out.
  EXPECT_GE(hall, none + 1.0) << "none " << none << " s, hall " << hall << " s";
  EXPECT_LT(room, hall);
  EXPECT_GT(room, 0.3);
}

TEST(ReverbTest, AFullScaleChordStaysBelowClippingAtEveryPresetsLevel) {
  for (ReverbPreset preset : {ReverbPreset::Room, ReverbPreset::Hall, ReverbPreset::Plate}) {
    Reverb reverb;
    // The level under test is the one each preset brings with it, not a full wet mix.
    reverb.Set(preset, Reverb::ShapeOf(preset).mix);
    // Three keys struck together at 0.3 each, decaying over 2 s: a loud chord from the note bus.
    std::vector<float> stereo(static_cast<std::size_t>(4 * kRate) * 2, 0.0f);
    // The notes fill only the first 2 s of the 4 s buffer, so the peak search also covers the tail
    // after them.
    for (int i = 0; i < 2 * kRate; ++i) {
      const double t = static_cast<double>(i) / kRate, decay = std::exp(-t * 2.0);
      // Three sines at 0.3 can reach 0.9 at most, so the input itself stays below full scale and
      // anything above 1.0 comes from the reverb.
      const float v = static_cast<float>(
          0.3 * decay *
          (std::sin(2 * M_PI * 262 * t) + std::sin(2 * M_PI * 330 * t) + std::sin(2 * M_PI * 392 * t)));
      stereo[2 * i] = stereo[2 * i + 1] = v;
    }
    float inPeak = 0.0f, outPeak = 0.0f;
    for (float v : stereo) inPeak = std::max(inPeak, std::abs(v));
    // 512 floats are 256 stereo frames. The 384000 floats divide evenly into 750 such buffers, so
    // none runs past the end.
    for (std::size_t done = 0; done < stereo.size(); done += 512) reverb.Process(stereo.data() + done, 256);
    for (float v : stereo) outPeak = std::max(outPeak, std::abs(v));
    EXPECT_LT(outPeak, 1.0f) << audio::ReverbPresetName(preset) << " peaks at " << outPeak << " from "
                             << inPeak;
  }
}

TEST(ReverbTest, ADyingTailNeverLeavesSubnormalSamples) {
  // 60 s after one impulse the hall's lines would have decayed past -1000 dB, deep into the
  // subnormal range; they stop near -500 dB instead, where every sample is still normal.
  const std::vector<float> tail = ImpulseResponse(ReverbPreset::Hall, 1.0f, 60.0);
  // A float turns subnormal below about 1.2e-38, where arithmetic is much slower on many
  // processors. -500 dB is 1e-25, well above that.
  const auto subnormal =
      std::count_if(tail.begin(), tail.end(), [](float v) { return std::fpclassify(v) == FP_SUBNORMAL; });
  EXPECT_EQ(subnormal, 0);
  // The largest magnitude of the last second, so a single zero crossing cannot pass for a decayed
  // tail.
  const auto last = std::max_element(tail.end() - kRate, tail.end(),
                                     [](float a, float b) { return std::abs(a) < std::abs(b); });
  EXPECT_LT(std::abs(*last), 1e-20f);
}

TEST(ReverbTest, PresetNamesReadBack) {
  for (ReverbPreset p : {ReverbPreset::None, ReverbPreset::Room, ReverbPreset::Hall, ReverbPreset::Plate})
    EXPECT_EQ(audio::ParseReverbPreset(audio::ReverbPresetName(p)), p);
  EXPECT_EQ(audio::ParseReverbPreset("cathedral"), std::nullopt);
  EXPECT_EQ(audio::ParseReverbPreset(""), std::nullopt);
}

class ReverbGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ASSERT_TRUE(AudioEngine::Open({AudioOutput::External}));
  }
  void TearDown() override {
    Engine::Reset();
    AudioEngine::Close();
  }

  // The source belongs to its GameObject, so callers hold a plain pointer that is good until that
  // object is destroyed or the engine is reset.
  static AudioSource* Voice(const AudioClipPtr& clip, float volume) {
    auto* source = GameObject::Create("voice")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetVolume(volume);
    return source;
  }

  // Two notes on one voice (the second cuts the first, which fades out) over a voice of no group,
  // in a fresh engine: the same voice slots, so the same order of summing.
  static std::vector<float> Render(bool grouped) {
    // Undoes the engine that SetUp or an earlier render opened, since leftover voices could take
    // other slots and change the rounding of the sum.
    Engine::Reset();
    AudioEngine::Close();
    EXPECT_TRUE(AudioEngine::Open({AudioOutput::External}));
    const auto group = grouped ? AudioMixerGroup::CreateReverb("Notes") : nullptr;
    AudioSource* bed = Voice(audiotest::Sine(220.0, 2.0), 0.37f);
    AudioSource* note = Voice(audiotest::Sine(523.0, 2.0), 0.61f);
    if (group) note->SetOutputAudioMixerGroup(group);
    bed->Play();
    note->Play();
    // 9000 frames are 187.5 ms of a 2 s note, so the stop below cuts it while it sounds.
    std::vector<float> out = audiotest::RenderLeft(9000);
    note->Stop();
    note->SetClip(audiotest::Sine(659.0, 2.0));
    note->Play();
    const std::vector<float> more = audiotest::RenderLeft(30000);
    out.insert(out.end(), more.begin(), more.end());
    // Destroyed at once, ahead of the next engine reset, so that the pointers are not used beyond
    // this render.
    GameObject::DestroyImmediate(bed->gameObject());
    GameObject::DestroyImmediate(note->gameObject());
    return out;
  }
};

TEST_F(ReverbGroupTest, OffItChangesNoSampleOfTheMix) {
  const std::vector<float> plain = Render(false);
  const std::vector<float> grouped = Render(true);
  ASSERT_EQ(plain.size(), grouped.size());
  // Compares for exact equality, so even a difference in the last bit from a multiplication or
  // another summing order fails.
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), grouped.begin())) << "the reverb's bypass is not exact";
}

TEST_F(ReverbGroupTest, TurnedOffTheTailRingsOutThenTheBusIsSilent) {
  auto group = AudioMixerGroup::CreateReverb("Notes");
  // Only a group made for reverb takes a preset; a pitch shift group refuses it.
  EXPECT_FALSE(AudioMixerGroup::CreatePitchShift("Music", "MyPitch")->SetReverb(ReverbPreset::Hall, 0.5f));
  ASSERT_TRUE(group->SetReverb(ReverbPreset::Hall, 0.5f));
  AudioSource* note = Voice(audiotest::Sine(440.0, 0.2), 0.5f);
  note->SetOutputAudioMixerGroup(group);
  note->Play();
  // The note lasts 0.2 s and this renders 0.5 s, so the level read next covers the note and the
  // start of its tail.
  audiotest::RenderLeft(kRate / 2);
  const BusLevel playing = group->TakeLevel();
  EXPECT_GT(playing.peak, 0.2f);
  EXPECT_GT(playing.rms, 0.01f);
  EXPECT_EQ(group->TakeLevel().peak, 0.0f) << "the peak is handed over once";

  // None stops new sound from entering the reverb, while what is already in its lines must go on
  // sounding.
  group->SetReverb(ReverbPreset::None, 0.5f);
  const std::vector<float> after = audiotest::RenderLeft(kRate / 4);
  const float tail = *std::max_element(after.begin(), after.end());
  EXPECT_GT(tail, 1e-3f) << "switching off cut the tail";
  const std::vector<float> later = audiotest::RenderLeft(30 * kRate);
  // Exactly zero, not merely quiet: after 30 s the bus has to have stopped adding anything to the
  // mix.
  EXPECT_EQ(*std::max_element(later.end() - kRate, later.end()), 0.0f);
  EXPECT_EQ(group->TakeLevel().rms < 1e-6f, true);
}

}  // namespace
