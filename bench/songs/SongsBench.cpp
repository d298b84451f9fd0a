// Session speed: the time from PlayGame to the first playable frame of a 3-minute song with a
// backing track served from the cache (goal: under 150 ms), and reading a 10,000-song catalogue.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/PlayScene.h"
#include "gameplay/loading/LoadingPanel.h"
#include "gameplay/sound/AudioPlayer.h"
#include "gameplay/sound/PlaySceneSound.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TilePool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Settings.h"
#include "session/services/GameServices.h"
#include "shell/navigation/ScreenTransition.h"
#include "songs/catalogue/SongCatalogue.h"
#include "songs/download/WebRequest.h"

namespace {

// Times the start of a song and the reading of a song catalogue, each in a scratch folder set as
// the app's data folder. The play benchmark puts the song's files there, rebuilds the engine and
// its services off the clock, then steps frames until the start tile shows. The catalogue
// benchmarks generate a table of songs and parse it, once from the text itself and once from the
// copy an earlier parse saved. The data folder must be set before anything is parsed or played,
// and it is reset before the scratch folder is deleted.
constexpr double kFrame = 1.0 / 60.0;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The process id keeps parallel runs apart, and anything left under the same name is removed
// first, so the folder starts empty.
std::filesystem::path ScratchFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() /
             (std::string("lanesong-bench-") + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The song's files are in the cache; measures PlayGame until the start tile is placed (the run can
// be started by a tap), the play scene's load, both file reads, the MP3 decode and the tile build included.
void BM_PlayGameToFirstPlayableFrame(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  const auto dir = ScratchFolder("play");
  engine::AppInfo::SetDataFolder(dir.string());
  engine::Resources::SetRoot(LANESONG_SOURCE_DIR "/assets");
  const std::string assets = LANESONG_SOURCE_DIR "/assets/Embed/";
  // MPEG frames join end to end: 2:10 of Morning Mood and 1:22 of the Canon make a 3.5-minute track.
  WriteAll(dir / "22MorningMoodGrieg.mp3",
           ReadAll(assets + "22MorningMoodGrieg.mp3") + ReadAll(assets + "148CanoninDPachelbel.mp3"));
  WriteAll(dir / "22MorningMoodGrieg.mid", ReadAll(assets + "22MorningMoodGrieg.mid"));
  // Id, title without spaces and author match the cached name 22MorningMoodGrieg. The URLs point
  // at the local machine, so the song cannot come from the network.
  game::SongDataModel song(22, "Morning Mood", "Grieg", "free", 0, "hot",
                           "http://127.0.0.1:1/22MorningMoodGrieg.json", "http://127.0.0.1:1/x.mp3");
  song.tickPerTile = 240;
  if (state.range(0) == 0) song.urlSongFile = "";  // the same song without its backing track, for comparison

  double trackSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration starts from an empty engine, so no scene or component of the previous run
    // shortens the next one. The scene and the services are registered again after the reset for
    // that reason.
    engine::Engine::Reset();
    engine::SceneManager::RegisterScene("GamePlay", [](engine::Scene&) {
      const auto objects = game::PlayScene::Build();
      game::PlaySceneSound::Build(objects.gamePlayCtrl);
      game::LoadingPanel::Build();
    });
    auto* root = engine::GameObject::Create("Services");
    // The services have to survive the change to the GamePlay scene, because the start of the song
    // is still running through them.
    engine::SceneManager::DontDestroyOnLoad(root);
    root->AddComponent<game::WebRequest>();
    root->AddComponent<game::ScreenTransition>();
    auto* services = root->AddComponent<game::GameServices>();
    // Gives the new components one frame before the clock starts, so their own start-up is not
    // measured.
    engine::Engine::Step(kFrame);
    state.ResumeTiming();

    const auto started = std::chrono::steady_clock::now();
    services->PlayGame(song, game::GameMode::Normal, "bench", "Songlist");
    // Steps follow one another without waiting for a real sixtieth of a second, so the result is
    // the work done and not the frame rate. Work on other threads still passes in real time while
    // the loop spins.
    for (;;) {
      engine::Engine::Step(kFrame);
      // Read again each frame, since the controller and its tile pool do not exist until the play
      // scene has been built.
      const game::GamePlayCtrl* ctrl = game::GamePlayCtrl::instance;
      const game::TileData* start = ctrl && ctrl->tilePool ? ctrl->tilePool->GetTileStart() : nullptr;
      if (start && start->gameObject()->activeInHierarchy()) break;  // shown once the run has started
      if (std::chrono::steady_clock::now() - started > std::chrono::seconds(30)) {
        state.SkipWithError("the run did not start");
        return;
      }
    }
    // Records the backing track's length as a check on what was played. It stays 0 when the player
    // has no clip.
    if (auto* ctrl = game::GamePlayCtrl::instance)
      if (auto* player = dynamic_cast<game::AudioPlayer*>(ctrl->audioPlayer); player && player->clip)
        trackSeconds = player->clip->length();
  }
  state.counters["track_s"] = trackSeconds;
  // The engine goes first, so its objects are gone before the folder with their files is deleted.
  engine::Engine::Reset();
  engine::AppInfo::Reset();
  std::filesystem::remove_all(dir);
}
// Argument 1 plays with the backing track and 0 without it. Real time is used because CPU time
// would leave out waiting and work done on other threads.
BENCHMARK(BM_PlayGameToFirstPlayableFrame)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// Writes tab-separated rows in the header's column order, so a change to one needs the same change
// to the other. Row 10000 is by "Artist 200 ft. Guest 0" and costs diamonds, as every fifth row
// does; the others are free. Since 50 divides 700, there are at most 700 different artist and
// guest pairs.
std::string Catalogue(int rows) {
  std::string text =
      "id\tsongName\tauthor\tgenres\ttag\ttypeData\ttypeValue\tlocation\turlMidiFile\turlSongFile\t"
      "tickPerTile\ttheme\tdurationPart\tspeedOnPart\n";
  for (int i = 1; i <= rows; ++i)
    text += std::to_string(i) + "\tSong " + std::to_string(i) + "\tArtist " + std::to_string(i % 700) +
            " ft. Guest " + std::to_string(i % 50) + "\tclassical,pop\tnew\t" + (i % 5 ? "free" : "diamond") +
            "\t20\thot,vocal,piano\t" + "http://127.0.0.1:8080/data/Songs/" + std::to_string(i) +
            ".mid\thttp://127.0.0.1:8080/data/Songs/" + std::to_string(i) +
            ".mp3\t240\tnormal\t0;30;60\t1;1.2;1.5\n";
  return text;
}

// A downloaded catalogue: read, artists, genre groups, tab lists, and the saved copy written.
void BM_CatalogueReadDownloaded(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const auto dir = ScratchFolder("catalogue");
  engine::AppInfo::SetDataFolder(dir.string());
  const std::string text = Catalogue(static_cast<int>(state.range(0)));
  // These ids lie between 1 and 10,000, so each has a row in the generated catalogue.
  const game::TabConfig tabs{{{"hot", {49, 148, 31, 93, 14, 144, 26, 153}}}};
  for (auto _ : state) {
    game::SongCatalogue catalogue;
    // Set before parsing so that the genres named in the rows, classical and pop, have groups to
    // go into.
    catalogue._songGenreAssetData.songsGenreDefines = {{"classical", nullptr, {}}, {"pop", nullptr, {}}};
    catalogue.ParseSongData("list.txt", text, tabs);
    benchmark::DoNotOptimize(catalogue.songs.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::AppInfo::Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CatalogueReadDownloaded)->Arg(10000)->Unit(benchmark::kMillisecond);

// An offline start: the saved copy read back.
void BM_CatalogueReadSaved(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const auto dir = ScratchFolder("saved");
  engine::AppInfo::SetDataFolder(dir.string());
  const game::TabConfig tabs{{{"hot", {49, 148, 31, 93, 14, 144, 26, 153}}}};
  game::SongCatalogue online;
  // Parsing the text once, off the clock, writes the saved copy that the loop reads.
  online.ParseSongData("list.txt", Catalogue(static_cast<int>(state.range(0))), tabs);
  for (auto _ : state) {
    game::SongCatalogue catalogue;
    // No text is passed, which makes the catalogue fall back on the saved copy.
    catalogue.ParseSongData("list.txt", std::nullopt, tabs);
    benchmark::DoNotOptimize(catalogue.songs.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::AppInfo::Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CatalogueReadSaved)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
