// lanesong: the game. Builds the first scene and runs the frame loop, windowed or headless.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/AudioSetup.h"
#include "app/ClickablePaths.h"
#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "app/MemoryReport.h"
#include "app/PlayFileRunner.h"
#include "app/ReplayOptions.h"
#include "app/StorageSetup.h"
#include "app/VideoCapture.h"
#include "app/WindowHost.h"
#include "data/config/DevSwitches.h"
#include "gameplay/GamePlayCtrl.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/HttpPoller.h"
#include "platform/net/Network.h"
#include "platform/services/AdNetworkSimulator.h"
#include "platform/services/LocalNotifier.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/ResourceFolder.h"
#include "screens/gallery/GalleryScene.h"
#include "session/notify/LocalPushService.h"
#include "session/online/OnlineServices.h"
#include "songs/samples/SamplePacks.h"

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;
// --exit-at-home alone: home must be usable within this much game time (start-up waits at most 8 s).
constexpr double kHomeDeadlineSeconds = 30.0;

// The first scene is an empty stage: the services object and the screens come in over it.
void RegisterFirstScene() {
  engine::SceneManager::RegisterScene("Init", [](engine::Scene&) { engine::GameObject::Create("Main"); });
}

bool ShouldStop(const app::Options& o, const app::PlayFileRunner* playFile, const app::GameRunner* session) {
  if (engine::Engine::quitRequested()) return true;
  if (playFile && playFile->Ended()) return true;
  if (session && session->Ended()) return true;
  if (o.frames && engine::Time::frameCount >= *o.frames) return true;
  if (o.seconds && engine::Time::time >= *o.seconds - 1e-9) return true;
  if (o.listUiAt && engine::Time::time >= *o.listUiAt - 1e-9) return true;
  return false;
}

// Play, for the frame statistics: from the frame the first tile moves until the run stops or ends.
bool InPlay() {
  const game::GamePlayCtrl* ctrl = game::GamePlayCtrl::instance;
  return ctrl && ctrl->gameState == game::GameState::Playing;
}

int RunHeadless(const app::Options& o, app::WindowHost& host, const app::PlayFileRunner* playFile,
                const app::GameRunner* session, app::VideoCapture* video) {
  const bool deadline = o.exitAtHome && !o.frames && !o.seconds;
  while (!ShouldStop(o, playFile, session)) {
    if (deadline && engine::Time::time >= kHomeDeadlineSeconds) {
      std::fprintf(stderr, "lanesong: --exit-at-home: the home screen was not usable after %.0f s\n",
                   kHomeDeadlineSeconds);
      return 1;
    }
    engine::Engine::Step(kHeadlessFrame);
    host.AfterStep();
    if (video) video->AfterStep();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.options) {
    std::fprintf(stderr, "lanesong: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  if (parsed.options->version) {
    std::printf("lanesong %s\n", engine::AppInfo::Version().c_str());
    return 0;
  }
  if (parsed.options->headless && !parsed.options->frames && !parsed.options->seconds &&
      !parsed.options->listUiAt && !parsed.options->exitAtHome && parsed.options->replayFile.empty()) {
    std::fprintf(
        stderr,
        "lanesong: --headless needs --frames N, --seconds S, --list-ui S, --exit-at-home or --replay\n");
    return 2;
  }
  const engine::ResourceFolderSearch assets =
      engine::ResourceFolder::Find(parsed.options->assetsDir, engine::ResourceFolder::ProgramFolder());
  if (!assets.folder) {
    std::fprintf(stderr, "lanesong: %s\n", assets.error.c_str());
    return 2;
  }
  app::Options o = *parsed.options;
  std::optional<game::ReplayFile> replay;
  if (!o.replayFile.empty()) {
    int status = 0;
    replay = app::LoadReplay(o, &status);
    if (!replay) return status;
  }
  engine::RunReport::wanted = !o.reportFile.empty();
  o.assetsDir = *assets.folder;
  engine::Network::SetOffline(o.offline);
  engine::AdNetworkSimulator::options = o.ads;
  engine::LocalNotifier::SetHeadless(o.headless);
  if (o.now) {
    // The wall clock runs on from the given minute with the frames' real time.
    const auto start = std::chrono::system_clock::from_time_t(static_cast<std::time_t>(*o.now));
    game::LocalPushService::clock = [start] {
      return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(engine::Time::realtimeSinceStartup));
    };
  }
  if (o.headless) {
    // Every load finishes at a fixed frame, whatever the machine's speed: one command, one run.
    engine::HttpPoller::SetWaitForRequests(true);
    engine::AudioClip::SetBackgroundDecoding(false);
    game::SamplePacks::SetBackgroundWork(false);
  }
  if (!app::OpenStorage(o)) return 2;
  if (!app::OpenAudio(o)) return 1;

  app::WindowHost host(o);
  if (!host.Open()) return 1;
  std::unique_ptr<app::VideoCapture> video;
  if (!o.videoFile.empty()) {
    video = std::make_unique<app::VideoCapture>(o);
    if (!video->Start()) return 1;
  }
  RegisterFirstScene();
  game::GalleryScene::Register();
  engine::SceneManager::LoadSceneImmediate(o.gallery ? game::GalleryScene::kName : "Init");
  std::unique_ptr<app::PlayFileRunner> playFile;
  if (!o.playFile.empty()) {
    playFile = std::make_unique<app::PlayFileRunner>(o);
    if (const int failed = playFile->Start()) {
      engine::Engine::Reset();  // the scene's objects go before the engine's own statics
      return failed;
    }
  }
  // The session services run the game, except in the gallery and when playing a file outside the catalogue.
  std::unique_ptr<app::GameRunner> session;
  if (!playFile && !o.gallery) {
    session = std::make_unique<app::GameRunner>(o);
    if (replay) session->PlayReplay(std::move(*replay));
    if (!session->Start()) {
      engine::Engine::Reset();  // the scene's objects go before the engine's own statics
      return 2;
    }
  }
  app::MemoryReport memory;
  engine::Subscription afterFrame =
      engine::Engine::AddHook(engine::FramePhase::EndFrame, [&] { memory.Sample(); });
  int rc = o.headless
               ? RunHeadless(o, host, playFile.get(), session.get(), video.get())
               : host.RunWindowed([&] { return ShouldStop(o, playFile.get(), session.get()); }, InPlay);
  afterFrame.Reset();
  if (session && !session->Failure().empty()) {
    std::fprintf(stderr, "lanesong: %s\n", session->Failure().c_str());
    rc = session->FailureStatus();
  }
  if (playFile && !playFile->Failure().empty()) {
    std::fprintf(stderr, "lanesong: %s\n", playFile->Failure().c_str());
    rc = 1;
  }
  if (o.listUiAt)
    for (const std::string& path : app::ClickablePaths::List()) std::printf("%s\n", path.c_str());
  // The last frame's picture is what the player saw, before the app goes to the background (where a
  // run pauses and shows its card).
  if (!host.Finish()) rc = rc ? rc : 1;
  // The end of a run, like closing the window, sends the app to the background: the player record
  // is saved then (crediting a run does not save its diamonds and experience).
  engine::Engine::SetApplicationPaused(true);
  if (session) game::OnlineServices::WaitForCalls(game::OnlineServices::kEndWaitSeconds);
  if (playFile) playFile->WriteReport();
  if (session) session->WriteReport();

  auto& report = engine::RunReport::Root();
  report["frames"] = engine::Time::frameCount;
  report["time"] = engine::Time::time;
  report["scene"] = engine::SceneManager::ActiveScene().name();
  if (!o.headless) report["frameStats"] = host.frameStats().ToJson();
  report["memory"] = memory.ToJson();
  // Results obtained with a developer switch on are marked as such.
  report["devSwitches"] = game::DevSwitches::UsedThisRun();
  if (o.frameStats) std::fputs(host.frameStats().Table().c_str(), stdout);
  if (!o.reportFile.empty() && !engine::RunReport::WriteTo(o.reportFile)) rc = rc ? rc : 1;
  if (video && !video->Finish()) rc = rc ? rc : 1;
  if (!app::CloseAudio()) rc = rc ? rc : 1;
  app::CloseStorage();
  engine::Engine::Reset();
  return rc;
}
