// The play scene's frame step: a long song on autoplay, so 15 tiles are always on the playfield,
// tiles are tapped, finished, recycled and placed, and laps come round. Reports the time per frame
// and the heap allocations per frame once the run is in its steady state.
//   BM_PlayFrameStep        without drawing, with and without the score panels, and with the
//                           hit-error bar switched on (its marks move on every tap)
//   BM_PlayFrameWithTiles   with drawing (software, 540 x 960) and 15, 30 or 60 tiles on the
//                           playfield, so the cost of one more tile shows between the rows
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "data/records/SessionGameData.h"
#include "gameplay/AlignCamera.h"
#include "gameplay/GamePlayConfig.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/PlayScene.h"
#include "gameplay/score/GUIScore.h"
#include "gameplay/score/HitErrorBar.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TilePool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RandomSource.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureCache.h"
#include "platform/storage/Settings.h"
#include "platform/ui/FontLibrary.h"
#include "session/services/PlaySessionServices.h"
#include "tests/support/FakePlaySession.h"

namespace {}  // namespace

namespace {

constexpr double kFrame = 1.0 / 60.0;

using BenchSession = testsupport::FakePlaySession;

// A song of `count` groups, four a second, with a long tile every sixth and a row every eleventh.
std::vector<game::NoteGroup> Song(int count) {
  std::vector<game::NoteGroup> groups;
  for (int i = 0; i < count; ++i) {
    const float t = 0.25f * static_cast<float>(i);
    for (int twin = 0; twin < (i % 11 == 5 ? 2 : 1); ++twin) {
      game::NoteGroup g(false);
      auto note = std::make_shared<game::NoteData>();
      note->timeAppear = t;
      note->totalTick = i % 6 == 0 ? 600 : 240;
      g.AddMainNote(note);
      groups.push_back(std::move(g));
    }
  }
  return groups;
}

// A run of the play scene on autoplay through a song of 2000 groups, warmed up so that the pool,
// the engine's lists and the tweens' records have grown.
class PlayRun {
 public:
  PlayRun(bool panels, int warmUpFrames, bool draw, bool hitErrorBar = false) : draw_(draw) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine::Reset();
    engine::Settings::SetInt(game::HitErrorBar::kSettingKey, hitErrorBar ? 1 : 0);
    engine::InputSystem::Reset();
    engine::RandomSource::Seed(1);
    session_.data.song = std::make_shared<game::SongDataModel>();
    game::PlaySessionServices::current = &session_;
    game::PlaySceneObjects scene = game::PlayScene::Build();
    ctrl = scene.gamePlayCtrl;
    // Without the panels: the score, star and badge panels switched off, leaving the loop and the tiles.
    engine::GameObject::Find("Canvas")->SetActive(panels);
    ctrl->builder.list_group_notes = Song(2000);
    ctrl->builder.tickPerTile = 240;
    ctrl->builder.deltaTicksPerQuarterNote = 480;
    ctrl->builder.bpm = 120;
    ctrl->isAutoMode = true;
    ctrl->OnGamePlayStart();
    game::TileData::OnTileStartUp.Invoke();
    for (int i = 0; i < warmUpFrames; ++i) Frame();
  }
  ~PlayRun() {
    game::PlaySessionServices::current = nullptr;
    engine::Engine::Reset();
  }

  void Frame() {
    engine::Engine::Step(kFrame);
    if (extraTiles_) extraTiles_();
    if (draw_) engine::RenderSystem::DrawFrame();
  }
  void SetExtraTiles(std::function<void()> follow) { extraTiles_ = std::move(follow); }

  game::GamePlayCtrl* ctrl = nullptr;

 private:
  BenchSession session_;
  bool draw_;
  std::function<void()> extraTiles_;
};

// Counts the heap allocations of each frame, those with a tap apart.
struct FrameAllocations {
  long long frames = 0, tapFrames = 0, quiet = 0, tapped = 0;

  template <class Step>
  void Count(Step step, const int& taps) {
    const long long before = benchsupport::Allocations();
    const int tapsBefore = taps;
    step();
    const long long made = benchsupport::Allocations() - before;
    ++frames;
    if (taps != tapsBefore) {
      ++tapFrames;
      tapped += made;
    } else {
      quiet += made;
    }
  }
  void Report(benchmark::State& state) const {
    state.counters["allocs/frame"] = static_cast<double>(quiet + tapped) / static_cast<double>(frames);
    state.counters["allocs/quietFrame"] =
        static_cast<double>(quiet) / static_cast<double>(frames - tapFrames);
    state.counters["allocs/tapFrame"] =
        tapFrames ? static_cast<double>(tapped) / static_cast<double>(tapFrames) : 0.0;
  }
};

void BM_PlayFrameStep(benchmark::State& state) {
  PlayRun run(state.range(0) != 0, 60 * 60, false, state.range(1) != 0);
  game::GamePlayCtrl* ctrl = run.ctrl;
  // Frames with a tap also run the score, badge and star animations; they are counted apart.
  int taps = 0;
  engine::Subscription tapped = game::TileData::OnTileTapped.Subscribe([&taps](game::TileData*) { ++taps; });
  FrameAllocations counted;
  long long fullFrames = 0;
  for (auto _ : state) {
    counted.Count([&run] { run.Frame(); }, taps);
    fullFrames += ctrl->tileActives.size() == game::GamePlayConfig::MAX_POOL_NOTES;
  }
  counted.Report(state);
  state.counters["framesWith15Tiles"] = static_cast<double>(fullFrames) / static_cast<double>(counted.frames);
  state.counters["laps"] = ctrl->LapCount();
  engine::GameObject* scoreObject = engine::GameObject::Find("Canvas/Score");
  if (const auto* score = scoreObject ? scoreObject->GetComponent<game::GUIScore>() : nullptr;
      score && score->hitErrorBar)
    state.counters["barMarks"] = score->hitErrorBar->Shown();  // 20 once the bar has filled
}
BENCHMARK(BM_PlayFrameStep)
    ->ArgNames({"panels", "bar"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30000);

// The game keeps at most 15 tiles placed; the tiles beyond those are short tiles of the same pool
// spread over the screen, each moved up by a screen height when it has left it at the bottom, so
// that the count on the playfield stays at N. They are updated and drawn like the song's tiles but
// not judged (the judging loop is a few comparisons a tile).
void BM_PlayFrameWithTiles(benchmark::State& state) {
  engine::Engine::Reset();
  engine::TextureCache::SetRoot(LANESONG_SOURCE_DIR "/assets");
  engine::FontLibrary::SetFolder(LANESONG_SOURCE_DIR "/assets/fonts");
  if (!engine::Renderer::OpenOffscreen(540, 960)) return state.SkipWithError("no offscreen renderer");
  engine::TextureCache::SetBackgroundRasterizing(true);  // as in a window
  {
    PlayRun run(true, 0, true);
    game::GamePlayCtrl* ctrl = run.ctrl;
    const int extra = static_cast<int>(state.range(0)) - game::GamePlayConfig::MAX_POOL_NOTES;
    std::vector<game::TileData*> tiles;
    const float bottom = ctrl->alignCamera->bottom->position().y, top = ctrl->alignCamera->top->position().y;
    const float span = top - bottom + ctrl->tilePerPixel;
    for (int i = 0; i < extra; ++i) {
      game::TileData* tile = ctrl->tilePool->GetTileShort();
      tile->transform().SetParent(ctrl->tileActiveTf, false);
      const int lane = i % 4;
      tile->OnInit({ctrl->alignCamera->lanes[static_cast<std::size_t>(lane)],
                    bottom + span * static_cast<float>(i) / static_cast<float>(extra), 0.0f},
                   {ctrl->alignCamera->linePadding, ctrl->tilePerPixel}, nullptr, -1, lane);
      tile->cameraTarget = ctrl->gameCamera;
      tile->gameObject()->SetActive(true);
      tiles.push_back(tile);
    }
    run.SetExtraTiles([ctrl, tiles, span] {
      const float bottomNow = ctrl->alignCamera->bottom->position().y;
      for (game::TileData* tile : tiles)
        if (tile->GetTopTile() < bottomNow) {
          engine::Vector3 at = tile->transform().position();
          at.y += span;
          tile->transform().SetPosition(at);
        }
    });
    for (int i = 0; i < 10 * 60; ++i) run.Frame();  // 10 s of play: textures made, glyphs laid out

    int taps = 0;
    engine::Subscription tapped =
        game::TileData::OnTileTapped.Subscribe([&taps](game::TileData*) { ++taps; });
    FrameAllocations counted;
    double onField = 0, sprites = 0;
    for (auto _ : state) {
      counted.Count([&run] { run.Frame(); }, taps);
      onField += static_cast<double>(ctrl->tileActives.size() + tiles.size());
      sprites += engine::RenderSystem::drawnSprites();
    }
    counted.Report(state);
    state.counters["tiles"] = onField / static_cast<double>(counted.frames);
    state.counters["sprites"] = sprites / static_cast<double>(counted.frames);
  }
  engine::TextureCache::SetBackgroundRasterizing(false);
  engine::Renderer::Close();
  engine::FontLibrary::Clear();
}
BENCHMARK(BM_PlayFrameWithTiles)
    ->ArgName("tiles")
    ->Arg(15)
    ->Arg(30)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
