/*
 * Runs the song loading panel against a loopback server and a scratch data folder, and checks what
 * it fetches, caches, retries and refuses. A case puts a note file on the server or among the
 * built-in assets, calls Open with the note and track addresses, and steps the engine until no
 * routine is running. The outcome is read from the panel's step flags and error group, the
 * server's hit counts, the run report and the cached note file. That cached file has the same name
 * whatever the address, so cases that loop over inputs reset the engine and empty the folder
 * before each round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/storage/EncryptHelper.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/PlayScene.h"
#include "gameplay/loading/LoadSongFileCtrl.h"
#include "gameplay/loading/LoadingPanel.h"
#include "gameplay/sound/AudioPlayer.h"
#include "gameplay/sound/PlaySceneSound.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/RunReport.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "session/services/GameServices.h"
#include "songs/download/WebRequest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SilentWav.h"
#include "tests/support/StepUntil.h"

using game::GameServices;
using game::LoadSongFileCtrl;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Reads in binary so the bytes can be compared exactly. A file that cannot be opened gives an
// empty string, which is why SetUp asserts that the note file is not empty.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LoadSongFileCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::RunReport::Clear();
    engine::Resources::SetRoot(LANESONG_SOURCE_DIR "/assets");
    ASSERT_TRUE(engine::BuildSettings::Load(LANESONG_SOURCE_DIR "/assets/config/settings.json"));
    // The loader's cached files go to the scratch folder, where the cases look for them.
    engine::AppInfo::SetDataFolder(dir.string());
    midi = ReadAll(LANESONG_SOURCE_DIR "/assets/Embed/14OdetoJoyBeethoven.mid");
    ASSERT_FALSE(midi.empty());
    CreateServices();
  }
  // Separate from SetUp because Engine::Reset drops the game objects: a case that resets between
  // rounds must call this again before Open, or gameServices would point at an object that is
  // gone.
  void CreateServices() {
    auto* services = engine::GameObject::Create("Services");
    services->AddComponent<game::WebRequest>();
    gameServices = services->AddComponent<GameServices>();
    gameServices->embedData.clear();  // only what a test gives
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::BuildSettings::Reset();
    engine::AppInfo::Reset();
    engine::RunReport::Clear();
  }
  // The play scene with its loading panel, loading `song`.
  void Open(const std::string& midiUrl, const std::string& songUrl) {
    game::SongDataModel song;
    // The cached file's name is built from these fields: 14, "Ode to Joy" without its spaces, and
    // "Beethoven" give 14OdetoJoyBeethoven.mid.
    song.id = 14;
    song.songName = "Ode to Joy";
    song.author = "Beethoven";
    song.urlMidiFile = midiUrl;
    song.urlSongFile = songUrl;
    song.tickPerTile = 240;
    gameServices->sessionData.song = std::make_shared<game::SongDataModel>(song);
    const auto objects = game::PlayScene::Build();
    game::PlaySceneSound::Build(objects.gamePlayCtrl);
    ctrl = game::LoadingPanel::Build();
  }
  // Steps until no download is running (they start on the first frame).
  void StepUntilIdle() {
    // Without this first step no routine might be running yet, and the wait below would end before
    // the loading had begun.
    engine::Engine::Step(kFrame);
    testsupport::StepUntil([] { return engine::RoutineScheduler::RunningCount() == 0; },
                           testsupport::StepLimit::OtherThread());
  }
  // Both steps can be done while the panel is still up, so a started song also needs the loading
  // group to be hidden.
  bool Started() const { return ctrl->stepMid && ctrl->stepSong && !ctrl->groupLoading->activeSelf(); }
  bool ErrorShown() const { return ctrl->groupDownLoadError->activeSelf(); }
  std::vector<float> ProgressSeen() const {
    std::vector<float> seen;
    for (const auto& v : engine::RunReport::Root()["loading_progress"]) seen.push_back(v.get<float>());
    return seen;
  }

  testsupport::ScratchFolder scratch;
  // A reference into scratch, so scratch must stay declared before it.
  const std::filesystem::path& dir = scratch.path();
  std::string midi;
  testsupport::LoopbackServer server;
  GameServices* gameServices = nullptr;
  LoadSongFileCtrl* ctrl = nullptr;
};

TEST_F(LoadSongFileCtrlTest, SongWithoutBackingTrackFetchesOnlyTheNoteFile) {
  server.Serve("ode.mid", midi);
  // A track address of nothing but spaces counts as no track.
  Open(server.Url("ode.mid"), "   ");
  StepUntilIdle();
  ASSERT_TRUE(Started());
  EXPECT_TRUE(ctrl->isSongMidi);
  EXPECT_GT(game::GamePlayCtrl::instance->GroupCount(), 0);
  const auto seen = ProgressSeen();
  // At least one value from the download and the final 1 are needed, or the loop below would have
  // nothing to check.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.back(), 1.0f);
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_LE(seen[i], 0.5f);  // the note file's half only
  // Progress must not step backwards.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_TRUE(std::filesystem::exists(dir / "14OdetoJoyBeethoven.mid"));
}

TEST_F(LoadSongFileCtrlTest, FailedTrackIsRetriedWithoutFetchingTheNoteFileAgain) {
  server.Serve("ode.mid", midi);
  // The track is not served yet, so its download fails after the note file has succeeded.
  Open(server.Url("ode.mid"), server.Url("ode.mp3"));
  StepUntilIdle();
  EXPECT_TRUE(ctrl->stepMid);
  EXPECT_FALSE(ctrl->stepSong);
  EXPECT_TRUE(ErrorShown());
  EXPECT_TRUE(ctrl->buttonRetry->activeSelf());
  EXPECT_FALSE(ctrl->groupLoading->activeSelf() && Started());

  // The address ends in .mp3 but the body is a WAV, and the player still ends up with a clip.
  server.Serve("ode.mp3", testsupport::SilentWav(4800));
  ctrl->TryDownloadAgain();
  StepUntilIdle();
  ASSERT_TRUE(Started());
  EXPECT_FALSE(ErrorShown());
  // The failed request counts as a hit too: the track was asked for twice, while the finished note
  // file was kept and not asked for again.
  EXPECT_EQ(server.Hits("ode.mid"), 1);
  EXPECT_EQ(server.Hits("ode.mp3"), 2);
  auto* player = dynamic_cast<game::AudioPlayer*>(game::GamePlayCtrl::instance->audioPlayer);
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->HasClip());
}

TEST_F(LoadSongFileCtrlTest, BuiltInSongLoadsWithoutTheServer) {
  gameServices->embedData = {{"14OdetoJoyBeethoven.mid", game::TextAsset{"", {midi.begin(), midi.end()}}}};
  // Nothing is served at this address, so the song can start only if the built-in copy is used.
  Open("http://127.0.0.1:1/unreachable.mid", "");
  StepUntilIdle();
  ASSERT_TRUE(Started());
  EXPECT_EQ(engine::RunReport::Root()["loading"][0]["source"], "built-in");
  // The built-in copy is also written to the data folder, byte for byte.
  EXPECT_EQ(ReadAll(dir / "14OdetoJoyBeethoven.mid"), midi);
}

TEST_F(LoadSongFileCtrlTest, NoteFileKindFollowsTheAddressExtension) {
  const std::vector<std::uint8_t> plain(midi.begin(), midi.end());
  const auto sealed = game::EncryptHelper::Encrypt(plain);
  // The address's extension picks the reading: plain MIDI, sealed bytes, or JSON. The JSON body
  // comes from an asset that is itself named .mid, so the address decides here, not the asset's
  // name.
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"ode.mid", midi},
      {"ode.inc", std::string(sealed.begin(), sealed.end())},  // decrypted before conversion
      {"mood.json", ReadAll(LANESONG_SOURCE_DIR "/assets/Embed/22MorningMoodGrieg.mid")}};  // JSON notes
  for (const auto& c : cases) {
    engine::Engine::Reset();
    // The previous round's note file has the same cached name and could be loaded in place of this
    // round's download.
    std::filesystem::remove_all(dir);
    CreateServices();
    server.Serve(c.name, c.body);
    Open(server.Url(c.name), "");
    StepUntilIdle();
    ASSERT_TRUE(Started()) << c.name;
    EXPECT_GT(game::GamePlayCtrl::instance->GroupCount(), 0) << c.name;
    EXPECT_EQ(ReadAll(dir / "14OdetoJoyBeethoven.mid"), c.body) << c.name;  // cached as downloaded, as .mid
  }
}

TEST_F(LoadSongFileCtrlTest, NoteFileThatCannotBePlayedOffersOnlyTheWayHome) {
  // Both bodies download without trouble and fail only when read: one is plain text under a MIDI
  // name, the other was not produced by EncryptHelper.
  const struct {
    const char* name;
    std::string body;
  } cases[] = {{"bad.mid", "not a MIDI file"}, {"bad.inc", "seventeen bytes!!"}};
  for (const auto& c : cases) {
    engine::Engine::Reset();
    std::filesystem::remove_all(dir);
    CreateServices();
    server.Serve(c.name, c.body);
    Open(server.Url(c.name), "");
    StepUntilIdle();
    EXPECT_FALSE(ctrl->stepMid) << c.name;
    EXPECT_TRUE(ErrorShown()) << c.name;
    // Retry is hidden when the file arrived but cannot be read; after a failed download or a
    // refused address it stays.
    EXPECT_FALSE(ctrl->buttonRetry->activeSelf()) << c.name;
    EXPECT_NE(ctrl->textError->text().find("cannot be played"), std::string::npos) << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir / "14OdetoJoyBeethoven.mid")) << c.name;  // never cached
  }
}

TEST_F(LoadSongFileCtrlTest, DamagedCachedNoteFileIsReplacedFromTheBuiltInCopyOrTheServer) {
  // The cached bodies cover a web error page, an empty file, 3000 filler bytes and a zip header
  // followed by zeros. The zip strings are given explicit lengths because a plain literal would
  // stop at the first zero byte.
  const struct {
    const char* name;
    bool builtIn;
    std::string cached;
  } cases[] = {{"built-in, garbage", true, "<html>502 Bad Gateway</html>"},
               {"built-in, empty", true, ""},
               {"downloaded, garbage", false, std::string(3000, '\x7f')},
               {"downloaded, a zip", false, std::string("PK\x03\x04", 4) + std::string(100, '\0')}};
  for (const auto& c : cases) {
    engine::Engine::Reset();
    std::filesystem::remove_all(dir);
    // The folder was just removed, and an ofstream does not create folders, so the damaged file
    // could not be written without this.
    std::filesystem::create_directories(dir);
    CreateServices();
    if (c.builtIn)
      gameServices->embedData = {
          {"14OdetoJoyBeethoven.mid", game::TextAsset{"", {midi.begin(), midi.end()}}}};
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Open looks for them.
    std::ofstream(dir / "14OdetoJoyBeethoven.mid", std::ios::binary) << c.cached;
    server.Serve("ode.mid", midi);
    // The server lives through all the rounds and its hits add up, so a round is judged by the
    // difference: 0 when the built-in copy repairs the cache, 1 when the server does.
    const int hitsBefore = server.Hits("ode.mid");
    Open(server.Url("ode.mid"), "");
    StepUntilIdle();
    ASSERT_TRUE(Started()) << c.name;
    EXPECT_EQ(ReadAll(dir / "14OdetoJoyBeethoven.mid"), midi) << c.name;
    EXPECT_EQ(server.Hits("ode.mid") - hitsBefore, c.builtIn ? 0 : 1) << c.name;
  }
}

TEST_F(LoadSongFileCtrlTest, SongAddressesOutsideTheWebAreRefusedAndNothingIsCopied) {
  // The capitals in FILE check that the scheme is matched whatever its case, and the last entry
  // has no scheme at all. The file addresses name local paths, whose contents must not end up in
  // the song cache.
  for (const char* address : {"file:///etc/passwd", "FILE:///etc/hostname", "ftp://127.0.0.1/a.mid",
                              "gopher://127.0.0.1/a", "/etc/passwd"}) {
    engine::Engine::Reset();
    std::filesystem::remove_all(dir);
    CreateServices();
    engine::LogCapture log;
    Open(address, "");
    StepUntilIdle();
    EXPECT_FALSE(ctrl->stepMid) << address;
    EXPECT_TRUE(ErrorShown()) << address;
    EXPECT_TRUE(ctrl->buttonRetry->activeSelf()) << address;
    EXPECT_FALSE(std::filesystem::exists(dir / "14OdetoJoyBeethoven.mid")) << address;
  }
}

}  // namespace
