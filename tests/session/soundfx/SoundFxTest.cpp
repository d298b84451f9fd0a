/*
 * Checks which menu music SoundFx plays and when it stays silent, along with the miss sound and
 * the menu music toggle. The fixture's song has an unreachable address, but its track already lies
 * in the download cache, so a request runs its full course without a network. Tracks arrive only
 * while frames are stepped, so tests that wait for one go through StepUntilSongArrives, whereas
 * the built-in tune is expected at once. The sound and music switches live in Settings, opened
 * afresh for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/records/PlayEvents.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "session/soundfx/BgSongSetting.h"
#include "session/soundfx/SoundFx.h"
#include "songs/download/WebRequest.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SilentWav.h"
#include "tests/support/StepUntil.h"

using engine::Settings;
using game::SoundFx;

namespace {

constexpr double kFrame = 1.0 / 60.0;

engine::AudioClipPtr Tone(const std::string& name) {
  // A tenth of a second: 4800 mono samples at 48000 per second.
  std::vector<float> samples(4800, 0.25f);
  return engine::AudioClip::FromSamples(name, 48000, 1, samples);
}

class SoundFxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    Settings::Close();
    engine::AppInfo::SetDataFolder(dir.string());
    auto* root = engine::GameObject::Create("SoundFx");
    root->AddComponent<game::WebRequest>();
    fx = root->AddComponent<SoundFx>();
    fx->sourceFx = root->AddComponent<engine::AudioSource>();
    fx->sourceBG = root->AddComponent<engine::AudioSource>();
    fx->bgSong = Tone("bgSong");
    fx->missTile = Tone("missTile");
    // Comes after sources and clips are in place, because switching the sound on can start the
    // built-in tune.
    SoundFx::SetIsEnableSound(true);

    // The cached file's name is id, song name and author run together: 12, Alpha and Beta give
    // "12AlphaBeta.mp3". If these fields and the name below drift apart, the cache is missed and
    // the request goes to the unreachable address.
    song.id = 12;
    song.songName = "Alpha";
    song.author = "Beta";
    song.urlSongFile = "http://127.0.0.1:1/unreachable.mp3";
    const std::string track = testsupport::SilentWav(480);
    ASSERT_TRUE(game::WebRequest::SaveFile({track.begin(), track.end()},
                                           "12AlphaBeta.mp3"));  // served from the cache
  }
  void TearDown() override {
    engine::Engine::Reset();
    Settings::Close();
    engine::AppInfo::Reset();
  }
  // Steps until every download has finished (they start on the first frame), then tells whether
  // the menu music is the song's track.
  bool StepUntilSongArrives() {
    // Without this step no download would be running yet, and the wait below would end at once.
    engine::Engine::Step(kFrame);
    testsupport::StepUntil([] { return engine::RoutineScheduler::RunningCount() == 0; },
                           testsupport::StepLimit::OtherThread());
    return fx->sourceBG->clip() && fx->sourceBG->clip()->name() == "12AlphaBeta.mp3";
  }

  testsupport::ScratchFolder scratch;
  const std::filesystem::path& dir = scratch.path();
  SoundFx* fx = nullptr;
  game::SongDataModel song;
};

TEST_F(SoundFxTest, MenuMusicIsTheLastSongsTrackOrTheBuiltInTune) {
  fx->PlayBGSong(&song);
  ASSERT_TRUE(StepUntilSongArrives());
  EXPECT_TRUE(fx->sourceBG->isPlaying());
  EXPECT_TRUE(fx->sourceBG->loop());

  // Id and names still match the cached track, so it is the empty address alone that selects the
  // built-in tune.
  game::SongDataModel noTrack = song;
  noTrack.urlSongFile = "";
  fx->PlayBGSong(&noTrack);
  EXPECT_EQ(fx->sourceBG->clip(), fx->bgSong);
  fx->PlayBGSong(nullptr);
  EXPECT_EQ(fx->sourceBG->clip(), fx->bgSong);
}

TEST_F(SoundFxTest, MusicSwitchedOffStillRequestsTheTrackButPlaysNothing) {
  // A stored 1 means the menu music is off, and 0 means on.
  Settings::SetInt(SoundFx::CACHING_BG_SONG, 1);
  fx->PlayBGSong(&song);
  EXPECT_FALSE(StepUntilSongArrives());
  EXPECT_FALSE(fx->sourceBG->isPlaying());
  // The song is remembered although nothing plays.
  ASSERT_TRUE(fx->currentSong);
  EXPECT_EQ(fx->currentSong->id, 12);
}

TEST_F(SoundFxTest, LockKeepsTheMenuMusicOffDuringPlay) {
  fx->PlayBGSong(fx->bgSong);
  fx->LockBGSongThread();
  EXPECT_FALSE(fx->sourceBG->isPlaying());
  // A request made under the lock must not start the music, even once its download has finished.
  fx->PlayBGSong(&song);
  EXPECT_FALSE(StepUntilSongArrives());
  fx->UnlockBGSongThread();
  // Asked for again after unlocking, and this time the track has to play.
  fx->PlayBGSong(&song);
  EXPECT_TRUE(StepUntilSongArrives());
}

TEST_F(SoundFxTest, SoundSwitchStopsMusicAndRestartsTheBuiltInTune) {
  fx->PlayBGSong(&song);
  ASSERT_TRUE(StepUntilSongArrives());
  SoundFx::SetIsEnableSound(false);
  EXPECT_FALSE(fx->sourceBG->isPlaying());
  // The default passed here is 1, so reading 0 proves that the switch was really stored.
  EXPECT_EQ(Settings::GetInt(SoundFx::SOUND_SETTING_OPT, 1), 0);
  SoundFx::SetIsEnableSound(true);
  EXPECT_TRUE(fx->sourceBG->isPlaying());
  // Switching back on does not resume the song that was playing before; it starts the built-in
  // tune.
  EXPECT_EQ(fx->sourceBG->clip(), fx->bgSong);
  EXPECT_TRUE(SoundFx::IsEnableSound());
}

TEST_F(SoundFxTest, EveryMissRestartsTheMissSound) {
  // Raised as an event and not called on fx, with no frame stepped so far, so SoundFx must have
  // subscribed as soon as it was added.
  game::PlayEvents::OnGameMissTile.Invoke();
  game::PlayEvents::OnGameMissTile.Invoke();
  EXPECT_EQ(fx->sourceFx->clip(), fx->missTile);
  EXPECT_TRUE(fx->sourceFx->isPlaying());
}

TEST_F(SoundFxTest, MenuMusicToggleStoresItsState) {
  fx->ChangeStateBGSong(1);
  EXPECT_EQ(SoundFx::GetStateSongBG(), 1);
  EXPECT_FALSE(fx->sourceBG->isPlaying());
  fx->ChangeStateBGSong(0);
  EXPECT_TRUE(fx->sourceBG->isPlaying());
  EXPECT_EQ(fx->sourceBG->clip(), fx->bgSong);
}

TEST_F(SoundFxTest, ToggleShowsTheStoredStateAndSwitchingOnPlaysTheBuiltInTune) {
  Settings::SetInt(SoundFx::CACHING_BG_SONG, 1);
  auto* toggle = engine::GameObject::Create("Toggle");
  // Kept inactive while the image and sprites are filled in, so that they are there when
  // activation makes the toggle show the stored state.
  toggle->SetActive(false);
  auto* setting = toggle->AddComponent<game::BgSongSetting>();
  setting->img = toggle->AddComponent<engine::Image>();
  setting->on = std::make_shared<engine::Sprite>();
  setting->off = std::make_shared<engine::Sprite>();
  toggle->SetActive(true);
  EXPECT_EQ(setting->img->sprite, setting->off);

  fx->PlayBGSong(&song);
  ASSERT_FALSE(StepUntilSongArrives());
  // Flips the stored 1 to 0. The built-in tune starts, although a song was requested while the
  // music was off.
  setting->OnClick();
  EXPECT_EQ(setting->img->sprite, setting->on);
  EXPECT_EQ(SoundFx::GetStateSongBG(), 0);
  EXPECT_EQ(fx->sourceBG->clip(), fx->bgSong);
  EXPECT_TRUE(fx->sourceBG->isPlaying());
}

}  // namespace
