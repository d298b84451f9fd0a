// Analytics and the ad layer on the frame loop. Goals: AnalyticHelper::Log of "song_end" through
// both back ends (the analytics.jsonl line written and flushed) under 10 us; a frame of the ad
// layer with no ad up (the network's step, the preload loop, the overlay) under 1 us with no
// allocation. "allocs" counts heap allocations per call or frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "data/config/RemoteConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "session/ads/AdsManager.h"
#include "session/ads/AnalyticHelper.h"

namespace {

std::filesystem::path Scratch() {
  const auto dir = std::filesystem::temp_directory_path() / "lanesong-ads-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_LogSongEnd(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine::Reset();
  const auto dir = Scratch();
  engine::AppInfo::SetDataFolder(dir.string());
  engine::GameObject::Create("AnalyticHelper")->AddComponent<game::AnalyticHelper>();
  game::AnalyticHelper::Init();
  // 0: both back ends, as the game runs; 1: Firebase alone; 2: the engine's file alone.
  const std::vector<game::AnalyticBase*> both = game::AnalyticHelper::analytics;
  if (state.range(0) > 0) game::AnalyticHelper::analytics = {both[state.range(0) - 1]};
  state.SetLabel(state.range(0) == 0 ? "both" : both[state.range(0) - 1]->id());
  const std::vector<game::AnalyticParam> params = {std::string("id"),
                                                   49,
                                                   std::string("name"),
                                                   std::string("Für Elise"),
                                                   std::string("type"),
                                                   std::string("free"),
                                                   std::string("song_type"),
                                                   std::string("hot"),
                                                   std::string("play_time"),
                                                   23.45,
                                                   std::string("star"),
                                                   2,
                                                   std::string("score"),
                                                   120,
                                                   std::string("continue_count"),
                                                   1,
                                                   std::string("diamond"),
                                                   3,
                                                   std::string("placement"),
                                                   std::string("songlist")};
  long n = 0;
  for (auto _ : state) {
    game::AnalyticHelper::Log("song_end", params);
    if (++n % 4096 == 0) {
      state.PauseTiming();
      engine::RunReport::Clear();  // the stand-in's record would grow for ever here
      state.ResumeTiming();
    }
  }
  game::AnalyticHelper::analytics = both;
  engine::Engine::Reset();
  engine::RunReport::Clear();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogSongEnd)->DenseRange(0, 2);

void BM_AdLayerFrameWithNoAdUp(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine::Reset();
  engine::BuildSettings::Load(std::string(LANESONG_SOURCE_DIR) + "/assets/config/settings.json");
  auto config = std::make_shared<game::RemoteConfig>();
  config->enableAdsByVersion = game::BoolConfigByVersion{true, {}};
  game::SetCurrentRemoteConfig(config);
  auto* ads = engine::GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
  ads->Init();
  constexpr double kFrame = 1.0 / 60.0;
  for (int i = 0; i < 60 * 10; ++i) engine::Engine::Step(kFrame);  // both kinds loaded: a quiet network
  const long before = benchsupport::Allocations();
  for (auto _ : state) engine::Engine::Step(kFrame);
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(benchsupport::Allocations() - before),
                                                benchmark::Counter::kAvgIterations);
  engine::Engine::Reset();
}
BENCHMARK(BM_AdLayerFrameWithNoAdUp);

}  // namespace

BENCHMARK_MAIN();
