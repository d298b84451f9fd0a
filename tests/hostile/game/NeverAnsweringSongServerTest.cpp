// A song server that takes the connection and never answers, as the player meets it: the loading
// panel turns into the download-failed message with a retry within the stall time-out (not the
// request's whole minute), frames keep coming meanwhile, and nothing is cached.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "gameplay/PlayScene.h"
#include "gameplay/loading/LoadSongFileCtrl.h"
#include "gameplay/loading/LoadingPanel.h"
#include "gameplay/sound/PlaySceneSound.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "session/services/GameServices.h"
#include "songs/download/WebRequest.h"
#include "tests/hostile/SilentListener.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StepUntil.h"

namespace {

using Clock = std::chrono::steady_clock;

class NeverAnsweringSongServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::Resources::SetRoot(LANESONG_SOURCE_DIR "/assets");
    ASSERT_TRUE(engine::BuildSettings::Load(LANESONG_SOURCE_DIR "/assets/config/settings.json"));
    engine::AppInfo::SetDataFolder(dir.string());
    auto* services = engine::GameObject::Create("Services");
    downloader = services->AddComponent<game::WebRequest>();
    downloader->stallSeconds = kStallSeconds;
    gameServices = services->AddComponent<game::GameServices>();
    gameServices->embedData.clear();  // not a built-in song: it must come from the server
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::BuildSettings::Reset();
    engine::AppInfo::Reset();
  }

  static constexpr double kStallSeconds = 0.5;
  testsupport::ScratchFolder scratch;
  const std::filesystem::path& dir = scratch.path();
  testsupport::SilentListener silent;
  game::WebRequest* downloader = nullptr;
  game::GameServices* gameServices = nullptr;
};

TEST_F(NeverAnsweringSongServerTest, DownloadFailsWithinTheStallTimeOutAndTheGameGoesOn) {
  const struct {
    const char* name;
    std::string notes, track;
  } cases[] = {
      {"note file only", silent.Url("ode.mid"), ""},
      {"note file and backing track", silent.Url("ode.mid"), silent.Url("ode.mp3")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::SongDataModel song;
    song.id = 14;
    song.songName = "Ode to Joy";
    song.author = "Beethoven";
    song.urlMidiFile = c.notes;
    song.urlSongFile = c.track;
    song.tickPerTile = 240;
    gameServices->sessionData.song = std::make_shared<game::SongDataModel>(song);
    const auto objects = game::PlayScene::Build();
    game::PlaySceneSound::Build(objects.gamePlayCtrl);
    game::LoadSongFileCtrl* loading = game::LoadingPanel::Build();

    const auto start = Clock::now();
    long frames = 0;
    ASSERT_TRUE(testsupport::StepUntil(
        [&] {
          ++frames;
          return loading->groupDownLoadError->activeSelf();
        },
        testsupport::StepLimit::OtherThread()));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    EXPECT_LT(seconds, downloader->requestSeconds / 2);  // the stall ended it, not the whole time-out
    EXPECT_GT(frames, 10);                               // the main thread never waited for the server
    EXPECT_TRUE(loading->buttonRetry->activeSelf());
    EXPECT_NE(loading->textError->text().find("could not be downloaded"), std::string::npos)
        << loading->textError->text();
    EXPECT_FALSE(loading->stepMid);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      EXPECT_NE(entry.path().extension(), ".mid") << entry.path();
    EXPECT_FALSE(std::filesystem::exists(dir / "14OdetoJoyBeethoven.mid"));
    EXPECT_FALSE(std::filesystem::exists(dir / "14OdetoJoyBeethoven.mp3"));
    engine::Engine::Step(testsupport::kStepFrame);  // and the next frame comes as well
  }
}

}  // namespace
