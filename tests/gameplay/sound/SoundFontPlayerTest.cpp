/*
 * Taps tiles that carry groups of notes and listens to what SoundFontPlayer makes of them. A tap
 * travels through the static OnTileTapped event, the player starts its voices, and the rendered
 * output is searched for the frames where sounds begin. Most tests put clips straight into
 * dic_clip, while the last one has OnNoteParsed fill it from an instrument pack or the built-in
 * piano. Voices stay busy between taps until enough frames are rendered, and the voice-stealing
 * tests depend on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/notes/NoteGroup.h"
#include "gameplay/sound/SoundFontPlayer.h"
#include "gameplay/tiles/TileData.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PeakLimiter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RandomSource.h"
#include "platform/storage/Resources.h"
#include "songs/samples/InstrumentSamples.h"

using namespace game;

namespace {

// A constant level gives a clean edge at the start and no crossing of zero on the way, so one blip
// counts as one onset. The levels in use, 0.2 and 0.3, lie well above the threshold in Onsets.
engine::AudioClipPtr Blip(float level) {
  std::vector<float> samples(96, level);  // 2 ms
  return engine::AudioClip::FromSamples("blip", 48000, 1, samples);
}

NoteRef Note(int pitch, float timeAppear, float volume = 1.0f) {
  auto note = std::make_shared<NoteData>();
  note->pitch = static_cast<std::uint8_t>(pitch);
  note->timeAppear = timeAppear;
  note->volume = volume;
  return note;
}

// The list must hold at least one note, as the first becomes the main note. It is read from the
// group because `notes` has already been moved from.
NoteGroup Group(float timeAppearGroup, NoteList notes) {
  NoteGroup group(true);
  group.timeAppearGroup = timeAppearGroup;
  group.notes = std::move(notes);
  group.mainNote = group.notes->front();
  return group;
}

// The frames at which the output rises above half of each level, in order.
std::vector<long> Onsets(const std::vector<float>& left) {
  std::vector<long> onsets;
  bool inside = false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    // The threshold is a fixed 0.05, whatever the level of the clip. A new onset needs a quieter
    // frame before it, so sounds that overlap or touch count as one.
    const bool loud = std::abs(left[i]) > 0.05f;
    if (loud && !inside) onsets.push_back(static_cast<long>(i));
    inside = loud;
  }
  return onsets;
}

// The engine writes interleaved stereo, hence the offset of two floats per frame and the even
// indices for the left side. Each call goes on where the last one stopped, so consecutive results
// can be joined into one recording.
std::vector<float> RenderLeft(int frames) {
  std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
  for (int done = 0; done < frames; done += 256)
    engine::AudioEngine::Render(stereo.data() + done * 2, std::min(256, frames - done));
  std::vector<float> left(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
  return left;
}

// Has a clip for key 61 and none for any other, although it reports 88, so one pack shows both a
// sample that is found and one that is lacking.
class FakePack : public InstrumentSamples {
 public:
  int SoundFontCount() const override { return 88; }
  engine::AudioClipPtr GetSoundFont(int pitch) const override { return pitch == 61 ? clip : nullptr; }
  engine::AudioClipPtr clip = Blip(0.3f);
};

class SoundFontPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    ASSERT_TRUE(engine::AudioEngine::Open({engine::AudioOutput::External}));
    engine::Resources::SetRoot(LANESONG_SOURCE_DIR "/assets");
    // A fixed seed makes every random choice come out the same on each run.
    engine::RandomSource::Seed(7);
    player = engine::GameObject::Create("SoundFontPlayer")->AddComponent<SoundFontPlayer>();
    tile = engine::GameObject::Create("Tile")->AddComponent<TileData>();
  }
  void TearDown() override {
    // The pack test points this process-wide pointer at a local object. Clearing it keeps later
    // tests from reaching a pack that no longer exists.
    InstrumentSamples::current = nullptr;
    engine::Engine::Reset();
    engine::AudioEngine::Close();
  }
  // The tile keeps the address of the group and not a copy, so the caller's group has to outlive
  // the tap.
  void Tap(const NoteGroup& group) {
    tile->noteData = &group;
    TileData::OnTileTapped.Invoke(tile);
  }
  int Playing() const {
    return static_cast<int>(std::count_if(player->aus.begin(), player->aus.end(),
                                          [](engine::AudioSource* a) { return a->isPlaying(); }));
  }

  SoundFontPlayer* player = nullptr;
  TileData* tile = nullptr;
};

TEST_F(SoundFontPlayerTest, CreatesSixteenQuietVoices) {
  ASSERT_EQ(player->aus.size(), 16u);
  EXPECT_EQ(player->aus[15]->gameObject()->name(), "15");
  EXPECT_EQ(player->aus[3]->gameObject()->transform().parent(), &player->transform());
  EXPECT_EQ(Playing(), 0);
  EXPECT_FALSE(player->aus[0]->loop());
}

TEST_F(SoundFontPlayerTest, LaterNotesOfAGroupWaitTheirDistanceShortenedByTheLap) {
  struct Case {
    float lapFactor;
    long second, third;  // frames after the first note
  };
  // Notes at 10.00, 10.25 and 10.50 s; in the third lap (1.4) 0.25 / 1.4 = 0.179 s and 0.357 s.
  for (const Case c : {Case{1.0f, 12000, 24000}, Case{1.4f, 8571, 17143}}) {
    auto* ctrl = engine::GameObject::Create("Ctrl")->AddComponent<GamePlayCtrl>();
    // The player takes the lap's speed from this controller, both as the pitch of the voices and
    // as the divisor of the waiting times.
    ctrl->speedAddToLoop = c.lapFactor;
    const NoteGroup group = Group(10.0f, {Note(60, 10.0f), Note(62, 10.25f), Note(64, 10.5f)});
    // Filling the map by hand skips the loading that OnNoteParsed would start.
    for (int key : {60, 62, 64}) player->dic_clip[key] = Blip(0.2f);
    Tap(group);
    EXPECT_EQ(Playing(), 3) << "delayed notes count as playing at once";
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(player->aus[i]->pitch(), c.lapFactor);
    // 30000 frames reach past the latest start, at 24000, and past the end of its 2 ms blip, so
    // the second round finds the voices idle again.
    const std::vector<long> onsets = Onsets(RenderLeft(30000));
    ASSERT_EQ(onsets.size(), 3u) << "lap " << c.lapFactor;
    // The limiter delays the whole output by its lookahead. The checks below compare onsets with
    // the first one, where that delay cancels out. In the third lap they expect 0.25 / 1.4 * 48000
    // = 8571 frames and twice as much, 17143.
    EXPECT_EQ(onsets[0], engine::audio::PeakLimiter::kLookahead);
    EXPECT_NEAR(onsets[1] - onsets[0], c.second, 2);
    EXPECT_NEAR(onsets[2] - onsets[0], c.third, 2);
    // Removed before the next round creates its own, so that two controllers with different lap
    // speeds do not exist together.
    engine::GameObject::DestroyImmediate(ctrl->gameObject());
  }
}

TEST_F(SoundFontPlayerTest, SameKeyTwicePlaysOnTwoVoicesAtTheNotesVolume) {
  player->dic_clip[60] = Blip(0.2f);
  // 127 / 116 is about 1.095, so the first note also shows that a volume above 1 reaches the voice
  // without being cut to 1.
  const NoteGroup group = Group(0.0f, {Note(60, 0.0f, 127 / 116.0f), Note(60, 0.0f, 0.5f)});
  Tap(group);
  EXPECT_EQ(Playing(), 2);
  EXPECT_NEAR(player->aus[0]->volume(), 1.095f, 0.001f);
  EXPECT_FLOAT_EQ(player->aus[1]->volume(), 0.5f);
}

TEST_F(SoundFontPlayerTest, TheSeventeenthNoteStealsABusyVoice) {
  NoteList notes;
  // Seventeen keys, 40 to 56, each with its own clip, so the clip pointer tells which note a voice
  // is playing. The clips last a second and nothing is rendered, so no voice becomes free by
  // itself.
  for (int key = 40; key < 57; ++key) {
    player->dic_clip[key] =
        engine::AudioClip::FromSamples("long", 48000, 1, std::vector<float>(48000, 0.01f));
    notes.push_back(Note(key, 0.0f));
  }
  const NoteGroup group = Group(0.0f, notes);
  Tap(group);
  EXPECT_EQ(Playing(), 16);
  std::set<const engine::AudioClip*> sounding;
  for (engine::AudioSource* voice : player->aus) sounding.insert(voice->clip().get());
  // Sixteen different clips mean that just one of the earlier notes lost its voice.
  EXPECT_EQ(sounding.size(), 16u);
  EXPECT_TRUE(sounding.contains(player->dic_clip[56].get())) << "the last note always sounds";
}

TEST_F(SoundFontPlayerTest, WithEveryVoiceBusyNoNoteTakesTheVoiceOfOneNotYetHeard) {
  // 33 notes 0.1 s apart, three to a tap (the second and third wait 0.1 and 0.2 s): from the
  // seventeenth on every voice is busy, and each tap's waiting notes must keep theirs.
  for (int key = 40; key < 73; ++key) {
    std::vector<float> click(48000 * 2, 0.0001f);  // 2 s: busy far past the 1.6 s the 16 voices last
    // Only the first 2 ms are loud. The rest keeps the voice busy at 0.0001, and even sixteen such
    // tails add up to 0.0016, far below the threshold in Onsets.
    std::fill_n(click.begin(), 96, 0.3f);
    player->dic_clip[key] = engine::AudioClip::FromSamples("click", 48000, 1, click);
  }
  std::vector<NoteGroup> taps;
  for (int tap = 0; tap < 11; ++tap) {
    const float t = 0.3f * static_cast<float>(tap);
    const int key = 40 + 3 * tap;
    taps.push_back(Group(t, {Note(key, t), Note(key + 1, t + 0.1f), Note(key + 2, t + 0.2f)}));
  }
  std::vector<float> heard;
  for (const NoteGroup& group : taps) {
    Tap(group);
    // Exactly the 0.3 s between two taps, so each tap arrives when its first note is due.
    const std::vector<float> part = RenderLeft(14400);  // 0.3 s
    heard.insert(heard.end(), part.begin(), part.end());
  }
  const std::vector<long> onsets = Onsets(heard);
  for (long note = 0; note < 33; ++note) {
    // Notes lie 0.1 s or 4800 frames apart across all taps: note 4, the second of the second tap,
    // is expected at 19200 plus the lookahead.
    const long expected = note * 4800 + engine::audio::PeakLimiter::kLookahead;
    EXPECT_TRUE(
        std::any_of(onsets.begin(), onsets.end(), [&](long o) { return std::abs(o - expected) <= 2; }))
        << "note " << note << " never sounds";
  }
}

TEST_F(SoundFontPlayerTest, GroupsWithoutNotesAndKeysWithoutSamplesAreSilent) {
  NoteGroup backingTrackTile(false);
  // Key 60 does have a clip, so silence here shows that a main note alone, without a list of
  // notes, is not played.
  backingTrackTile.mainNote = Note(60, 1.0f);
  player->dic_clip[60] = Blip(0.2f);
  // The two ways a sample can be lacking: key 61 has an entry that is null, and key 99 has no
  // entry.
  player->dic_clip[61] = nullptr;
  Tap(backingTrackTile);
  const NoteGroup missing = Group(0.0f, {Note(61, 0.0f), Note(99, 0.0f)});
  Tap(missing);
  EXPECT_EQ(Playing(), 0);
}

TEST_F(SoundFontPlayerTest, SamplesComeFromTheInstrumentPackElseTheBuiltInPiano) {
  // The three keys are spread over two groups, so the count of 3 below shows that every group is
  // read. Key 20 counts as well, though its entry stays null.
  const std::vector<NoteGroup> groups{Group(0.0f, {Note(60, 0.0f), Note(61, 0.0f)}),
                                      Group(1.0f, {Note(20, 1.0f)})};
  engine::LogCapture log;
  GamePlayCtrl::OnNoteParsed.Invoke(groups);
  ASSERT_EQ(player->dic_clip.size(), 3u);
  ASSERT_TRUE(player->dic_clip[60]);
  EXPECT_EQ(player->dic_clip[60]->name(), "Piano/60");
  EXPECT_GT(player->dic_clip[60]->length(), 5.0) << "a middle key rings on for seconds";
  EXPECT_FALSE(player->dic_clip[20]) << "no built-in sample below key 21";
  EXPECT_TRUE(log.Contains("soundfont length : 3"));

  FakePack pack;
  InstrumentSamples::current = &pack;
  // The same groups are announced again with a pack in place. Key 61 must now hold the pack's own
  // clip, so entries from the first round may not simply be kept.
  GamePlayCtrl::OnNoteParsed.Invoke(groups);
  EXPECT_EQ(player->dic_clip[61], pack.clip);
  EXPECT_EQ(player->dic_clip[60]->name(), "Piano/60")
      << "a key the pack lacks falls back to the built-in piano";
}

}  // namespace
