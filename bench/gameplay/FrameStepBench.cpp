// The play scene's frame step without drawing: a long song on autoplay, so 15 tiles are always on
// the playfield, tiles are tapped, finished, recycled and placed, and laps come round. Reports the
// time per frame and the heap allocations per frame once the run is in its steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "data/records/SessionGameData.h"
#include "gameplay/GamePlayConfig.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/PlayScene.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TilePool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RandomSource.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "session/services/PlaySessionServices.h"
#include "tests/support/FakePlaySession.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};

}  // namespace

// The counting allocator hands out malloc'd blocks and frees them; GCC cannot see that the pairs match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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

void BM_PlayFrameStep(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine::Reset();
  engine::InputSystem::Reset();
  engine::RandomSource::Seed(1);
  BenchSession session;
  session.data.song = std::make_shared<game::SongDataModel>();
  game::PlaySessionServices::current = &session;
  game::PlaySceneObjects scene = game::PlayScene::Build();
  game::GamePlayCtrl* ctrl = scene.gamePlayCtrl;
  // Argument 0: the score, star and badge panels switched off, leaving the loop and the tiles.
  const bool panels = state.range(0) != 0;
  engine::GameObject::Find("Canvas")->SetActive(panels);
  ctrl->builder.list_group_notes = Song(2000);
  ctrl->builder.tickPerTile = 240;
  ctrl->builder.deltaTicksPerQuarterNote = 480;
  ctrl->builder.bpm = 120;
  ctrl->isAutoMode = true;
  ctrl->OnGamePlayStart();
  game::TileData::OnTileStartUp.Invoke();
  // Warm-up: 60 s of play, so the pool, the engine's lists and the tweens' records have grown.
  for (int i = 0; i < 60 * 60; ++i) engine::Engine::Step(kFrame);

  // Frames with a tap also run the score, badge and star animations; they are counted apart.
  int taps = 0;
  engine::Subscription tapped = game::TileData::OnTileTapped.Subscribe([&taps](game::TileData*) { ++taps; });
  long long frames = 0, tapFrames = 0, quietAllocs = 0, tapAllocs = 0, fullFrames = 0;
  counting = true;
  for (auto _ : state) {
    const long long before = allocations.load();
    const int tapsBefore = taps;
    engine::Engine::Step(kFrame);
    const long long made = allocations.load() - before;
    ++frames;
    if (taps != tapsBefore) {
      ++tapFrames;
      tapAllocs += made;
    } else {
      quietAllocs += made;
    }
    fullFrames += ctrl->tileActives.size() == game::GamePlayConfig::MAX_POOL_NOTES;
  }
  counting = false;
  state.counters["allocs/frame"] = static_cast<double>(quietAllocs + tapAllocs) / static_cast<double>(frames);
  state.counters["allocs/quietFrame"] =
      static_cast<double>(quietAllocs) / static_cast<double>(frames - tapFrames);
  state.counters["allocs/tapFrame"] =
      tapFrames ? static_cast<double>(tapAllocs) / static_cast<double>(tapFrames) : 0.0;
  state.counters["framesWith15Tiles"] = static_cast<double>(fullFrames) / static_cast<double>(frames);
  state.counters["laps"] = ctrl->LapCount();
  game::PlaySessionServices::current = nullptr;
  engine::Engine::Reset();
}
BENCHMARK(BM_PlayFrameStep)
    ->ArgName("panels")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30000);

}  // namespace

BENCHMARK_MAIN();
