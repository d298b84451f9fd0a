// Cold start (goal: under 300 ms): 20 offline starts of the game that end on the first usable home
// frame (--exit-at-home) on a returning player's data folder, alternating with 20 engine-only
// starts, each a new process timed from spawn to exit. Prints both medians and their ratio.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 20;

// Milliseconds from spawn to exit; negative when it did not exit with 0.
double Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&quiet);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("lanesong-cold-start-" + std::to_string(getpid()))).string();
  const std::string assets = std::string(LANESONG_SOURCE_DIR) + "/assets";
  const std::vector<std::string> game = {LANESONG_GAME,   "--headless", "--offline",
                                         "--assets",      assets,       "--data-dir",
                                         folder,          "--set",      "first_time_tutorial=1",
                                         "--exit-at-home"};
  // The returning player: one start made the record, the caches and the stored settings.
  if (Run(game) < 0) {
    std::fprintf(stderr, "cold-start: the game did not reach its home screen\n");
    return 1;
  }
  std::vector<double> gameTimes, engineTimes;
  for (int i = 0; i < kRuns; ++i) {
    const double g = Run(game);
    const double e = Run({LANESONG_ENGINE_START});
    if (g < 0 || e < 0) {
      std::fprintf(stderr, "cold-start: a run failed\n");
      return 1;
    }
    gameTimes.push_back(g);
    engineTimes.push_back(e);
  }
  std::filesystem::remove_all(folder);
  const double gameMedian = Median(gameTimes), engineMedian = Median(engineTimes);
  std::printf("cold start to a usable home (median of %d): %.1f ms (goal: under 300 ms)\n", kRuns,
              gameMedian);
  std::printf("engine-only start, empty scene, one frame (median of %d): %.1f ms\n", kRuns, engineMedian);
  std::printf("ratio: %.2f\n", gameMedian / engineMedian);
  return 0;
}
