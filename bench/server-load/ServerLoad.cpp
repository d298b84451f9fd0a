// bench_server_load [--db sqlite|postgresql|both] [--seconds 20] [--accounts 100000] [--bests 1000000]
//                   [--threads 64]
//
// Per database: seeds the accounts and per-song bests, starts lanesong-server on it, then drives 32
// keep-alive loopback connections for --seconds against /health, both rankings and posts, and
// bursts 10,000 posts over 256 connections. Prints requests/s, p50 and p99 of each, and each rate's
// ratio to /health in the same run, with the core count and load. PostgreSQL runs in a cluster of
// scripts/pg-temp; where none starts it says why and goes on.
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/store/Database.h"
#include "server/store/Migrations.h"

// Measures how fast the server answers under load, on one database after another. main turns the
// flags into Settings and calls Bench, which seeds the database, starts the server as a child
// process and signs in a Player for each connection. Drive then runs one kind of request on many
// threads and returns a Result, which Report prints beside the /health rate taken first. Failed
// answers gather in a shared tally that Report empties. Post advances the index in each Player,
// and the end of Bench compares those indexes with what the server returns.
extern char** environ;

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// Handed to the server on its command line and sent back in the X-Client-Key header, so both sides
// use this one constant.
constexpr const char* kClientKey = "bench-client-key";
constexpr int kConnections = 32;
constexpr int kBurstRequests = 10000;
constexpr int kBurstConnections = 256;

struct Settings {
  std::string db = "both";
  int seconds = 20;
  long long accounts = 100000;
  long long bests = 1000000;
  int threads = 64;  // the server's --threads
};

// Returns what the command printed, without trailing newlines. The result is empty when the shell
// cannot be started or the command exits with an error, which is how main learns that no cluster
// came up. The text goes through the shell, so callers quote what needs it.
std::string Run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    if (pclose(pipe) != 0) output.clear();
  }
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// Bulk rows in one statement each; the same text serves both databases.
void Seed(const std::string& url, const Settings& settings) {
  const auto start = Clock::now();
  // The prefix "sqlite:" is 7 characters long, so substr(7) leaves the file path. Other URLs go to
  // PostgreSQL whole.
  std::unique_ptr<server::Database> db = url.rfind("sqlite:", 0) == 0
                                             ? server::OpenSqlite({url.substr(7), false, 1})
                                             : server::OpenPostgres({url, 1});
  // Creates the tables that the inserts below fill.
  server::Migrate(*db);
  db->Write([&](server::SqlSession& s) {
    // Row 5003 becomes seed5003 with exp 3, total_ranking 3 + 10000 * 5 = 50003, 3 stars and 5
    // crowns, so rankings spread over seven bands.
    s.Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1)"
        " INSERT INTO accounts (account, record, index_update, writer, revision, name, exp, total_ranking,"
        " total_star, total_crown) SELECT 'seed' || i, '{}', 0, 'seed', 1, 'Seed ' || i, i % 5000,"
        " i % 5000 + 10000 * (i % 7), i % 40, i % 7 FROM n",
        {static_cast<std::int64_t>(settings.accounts)});
    // Counts from 0 to bests - 1 and fills 1,000 songs for one account before moving to the next,
    // so no song and account pair repeats. Row 2500 is song 500 of seed3 with score 2500 * 997 %
    // 1000000 = 492500. The inner modulus keeps the product below 998 million, inside a 32-bit
    // integer. A million bests use seed1 to seed1000, so a larger --bests needs at least a
    // thousandth as many accounts.
    s.Execute(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $1)"
        " INSERT INTO song_bests (song, account, score, achieved, name, exp)"
        " SELECT i % 1000, 'seed' || (i / 1000 + 1), (i % 1000003) * 997 % 1000000, i, 'Seed', 0 FROM n",
        {static_cast<std::int64_t>(settings.bests)});
  });
  if (url.rfind("postgresql:", 0) == 0) {
    // A bulk load leaves PostgreSQL without statistics and with an empty visibility map, so every
    // count reads the table's rows until autovacuum comes by, as it does on a live database.
    db.reset();
    if (Run("psql '" + url + "' -qAt -c 'VACUUM ANALYZE' -c 'SELECT 1'") != "1")
      std::printf("  VACUUM ANALYZE failed: the figures below are for an unvacuumed database\n");
  }
  std::printf("  seeded %lld accounts and %lld bests in %.1f s\n", settings.accounts, settings.bests,
              std::chrono::duration<double>(Clock::now() - start).count());
}

// Owns one server process. The constructor blocks until the child has printed its first line or
// closed its output, and takes the port from that line; port() stays -1 when none was found. The
// destructor stops the child.
class Server {
 public:
  Server(const std::string& url, const std::string& key_file, std::string threads) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const char* log = std::getenv("LANESONG_LOAD_LOG");  // the server's request log, else none
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log ? log : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The port is passed as 0, and the one in use is read back from the child's first line.
    std::vector<std::string> args{LANESONG_SERVER, "--db",      url,         "--key-file",
                                  key_file,        "--port",    "0",         "--client-key",
                                  kClientKey,      "--dev-idp", "--threads", threads};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until posix_spawn returns.
    // The null added below ends the array, as posix_spawn requires.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn(&pid_, LANESONG_SERVER, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its own write end. Otherwise a child that dies without printing would
    // leave the read below waiting forever instead of seeing end of file.
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    // The last colon counts, so a line ending in ":41234" gives 41234 even if a scheme or host
    // with a colon comes before it.
    if (const auto colon = line.rfind(':'); colon != std::string::npos)
      port_ = std::stoi(line.substr(colon + 1));
  }
  ~Server() {
    // The guard matters because kill with pid -1 would signal every process the user may signal.
    // Waiting afterwards means the server has exited before its database folder is removed or its
    // cluster stopped.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = -1;
};

httplib::Headers AppHeaders() {
  return {{"X-Application-Id", "lanesong"}, {"X-Client-Key", kClientKey}};
}

// One signed-in account and its progress. The fields have no lock: a connection thread changes its
// Player freely because no other thread holds the same one.
struct Player {
  std::string id, token, device;
  int index = 0;  // last acknowledged index_update
  int acknowledged = 0;
};

// Builds a request body whose user_data_raw is itself JSON text, hence the two dumps. For index 60
// the record holds exp 1500 and song 11 with score 60.
std::string RecordParams(const Player& p, int index) {
  const Json record{{"facebook_id", p.id},
                    {"profile", {{"facebook_id", p.id}}},
                    {"device_sync_name", p.device},
                    {"index_update", index},
                    {"exp", 25 * index},  // as runs add experience: a player rarely crosses 1000 points
                    {"song_data", {{{"id", 1 + index % 50}, {"score", index}, {"star", 4}}}}};
  return Json{{"user_data_raw", record.dump()}, {"access_token", p.token}}.dump();
}

// Signs the accounts in one after another on a single client, then sends each a Login with a
// record of index 0. The returned players therefore start at index 0, and the first update Post
// sends is 1.
std::vector<Player> SignIn(int port, int count, const std::string& prefix) {
  httplib::Client client("127.0.0.1", port);
  std::vector<Player> players(count);
  for (int i = 0; i < count; ++i) {
    const auto reply =
        client.Post("/idp/signin", Json{{"account", prefix + std::to_string(i)}}.dump(), "application/json");
    const Json signin = Json::parse(reply->body);
    players[i] = {signin["id"], signin["access_token"], prefix + "-device-" + std::to_string(i)};
    client.Post("/functions/Login", AppHeaders(), RecordParams(players[i], 0), "application/json");
  }
  return players;
}

// One request on a connection: true when it was answered 200.
using Request = std::function<bool(httplib::Client&, Player&, int)>;

// Latencies are in milliseconds. Failed requests count in the rate and the percentiles too, so a
// high rate means little beside a high error count.
struct Result {
  double rate = 0, p50 = 0, p99 = 0;
  long errors = 0;
};

// Runs one thread and one client per connection. With total_requests above 0 the threads share
// that many requests and seconds is ignored; with 0 they run until the time is up. Each thread
// writes to its own latency list, so the lists need no lock and are merged after the joins.
Result Drive(int port, std::vector<Player>& players, int connections, double seconds, int total_requests,
             const Request& request) {
  std::vector<std::vector<double>> latencies(connections);
  std::atomic<long> errors{0};
  std::atomic<int> issued{0};
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      client.set_read_timeout(30, 0);
      for (int n = 0;; ++n) {
        // fetch_add hands out tickets from 0, so a limit of 10,000 sends exactly 10,000 requests
        // however the threads interleave. In timed runs the clock is checked before a request, so
        // the last ones may finish after the end; elapsed is taken after the joins and includes
        // them.
        if (total_requests > 0 ? issued.fetch_add(1) >= total_requests : Clock::now() >= end) break;
        const auto before = Clock::now();
        // Needs at least as many players as connections. With fewer, the modulus would give two
        // threads the same Player, which Post changes without a lock. n counts per connection, not
        // overall.
        const bool ok = request(client, players[c % players.size()], n);
        latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        if (!ok) ++errors;
      }
    });
  }
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  Result result;
  result.errors = errors;
  if (all.empty()) return result;
  result.rate = all.size() / elapsed;
  result.p50 = all[all.size() / 2];
  // With 200 samples this picks index 198, and with one sample index 0.
  result.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  return result;
}

// Why requests failed, for the report: transport errors by httplib's code, else the status.
std::mutex failures_mutex;
// Filled by the connection threads under failures_mutex and emptied by Report, so its counts
// belong to the run being reported.
std::map<std::string, int> failures;

bool Answered(const httplib::Result& r) {
  if (r && r->status == 200) return true;
  std::lock_guard lock(failures_mutex);
  ++failures[r ? "status " + std::to_string(r->status) : httplib::to_string(r.error())];
  return false;
}

bool Health(httplib::Client& c, Player&, int) {
  return Answered(c.Get("/health"));
}
// total_ranking rises with n, so successive requests on a connection differ.
bool GlobalRanking(httplib::Client& c, Player&, int n) {
  const auto r =
      c.Post("/functions/GetGlobalRanking", AppHeaders(),
             Json{{"skip_index", 0}, {"limit", 100}, {"total_ranking", 1000 + n}}.dump(), "application/json");
  return Answered(r);
}
// Walks through songs 0 to 999, the ids that Seed gives its bests.
bool SongRanking(httplib::Client& c, Player&, int n) {
  return Answered(c.Post("/functions/GetEachSongRanking", AppHeaders(), Json{{"song_id", n % 1000}}.dump(),
                         "application/json"));
}
// Alternately the record (same device, next counter) and a best score.
bool Post(httplib::Client& c, Player& p, int n) {
  if (n % 2 == 0) {
    // Taken from the last acknowledged index and not from n, so a failed update is tried again
    // with the same index and leaves no gap.
    const int next = p.index + 1;
    const auto r =
        c.Post("/functions/UpdateUserData", AppHeaders(), RecordParams(p, next), "application/json");
    if (!Answered(r)) return false;
    p.index = next;
    ++p.acknowledged;
    return true;
  }
  // Odd n reaches here, so the songs are 5001, 5003 and so on to 5009, outside the seeded range.
  // Scores rise on each song: n = 3 posts 4 to song 5003 and n = 13 posts 14, so each post beats
  // the player's last.
  const Json profile{
      {"exp", p.index}, {"facebook_id", p.id}, {"facebook_name", ""}, {"score", 1 + n}, {"isVip", 0}};
  const auto r =
      c.Post("/functions/SongScoreUpdate", AppHeaders(),
             Json{{"song_id", 5000 + n % 10}, {"profile", profile.dump()}, {"access_token", p.token}}.dump(),
             "application/json");
  return Answered(r);
}

void Report(const char* name, const Result& r, double health) {
  std::printf("  %-16s %9.0f req/s  p50 %6.2f ms  p99 %6.2f ms  x%.2f of /health  errors %ld\n", name, r.rate,
              r.p50, r.p99, health > 0 ? r.rate / health : 0.0, r.errors);
  std::lock_guard lock(failures_mutex);
  for (const auto& [why, count] : failures) std::printf("    %d x %s\n", count, why.c_str());
  failures.clear();
}

// The Server is a local, so the child is stopped on return and also when an exception leaves this
// function, before main stops the cluster or deletes the folder.
void Bench(const char* label, const std::string& url, const std::string& key_file, const Settings& settings) {
  std::printf("%s\n", label);
  Seed(url, settings);
  Server server(url, key_file, std::to_string(settings.threads));
  if (server.port() < 0) {
    std::printf("  the server did not start\n");
    return;
  }
  std::vector<Player> players = SignIn(server.port(), kConnections, "load");
  const double s = settings.seconds;
  const Result health = Drive(server.port(), players, kConnections, s, 0, Health);
  Report("/health", health, health.rate);
  Report("GetGlobalRanking", Drive(server.port(), players, kConnections, s, 0, GlobalRanking), health.rate);
  Report("GetEachSongRank", Drive(server.port(), players, kConnections, s, 0, SongRanking), health.rate);
  Report("posts", Drive(server.port(), players, kConnections, s, 0, Post), health.rate);

  std::vector<Player> burst = SignIn(server.port(), kBurstConnections, "burst");
  // A request limit is given, so the 3600 seconds have no effect. The burst has its own accounts,
  // one per connection, so its indexes start at 0.
  const Result b = Drive(server.port(), burst, kBurstConnections, 3600, kBurstRequests, Post);
  Report("burst posts", b, health.rate);
  // Every acknowledged record update is in the database.
  httplib::Client client("127.0.0.1", server.port());
  int missing = 0;
  for (Player& p : burst) {
    // The copy logs in under another device name with index 0, so it brings no progress of its
    // own. An index_update below the last acknowledged one counts as missing, and so does a login
    // that fails.
    Player probe = p;
    probe.device = "probe";
    const auto r = client.Post("/functions/Login", AppHeaders(), RecordParams(probe, 0), "application/json");
    if (!r || r->status != 200 || Json::parse(r->body)["data"]["index_update"].get<int>() < p.index)
      ++missing;
  }
  std::printf("  burst: %ld errors, %d of %d accounts missing an acknowledged update\n", b.errors, missing,
              kBurstConnections);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it comes, also into a file
  Settings settings;
  // Flags are read in pairs with their values. A last argument without a value is ignored, as are
  // unknown flags.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--db") settings.db = value;
    if (flag == "--seconds") settings.seconds = std::max(1, std::stoi(value));
    if (flag == "--accounts") settings.accounts = std::max(1LL, std::stoll(value));
    if (flag == "--bests") settings.bests = std::max(1LL, std::stoll(value));
    if (flag == "--threads") settings.threads = std::max(1, std::stoi(value));
  }
  // The zeros are what gets printed where /proc/loadavg cannot be read.
  double load[3] = {0, 0, 0};
  std::ifstream("/proc/loadavg") >> load[0] >> load[1] >> load[2];
  std::printf("cores %u, load %.2f %.2f %.2f\n", std::thread::hardware_concurrency(), load[0], load[1],
              load[2]);

  const std::filesystem::path folder = "/tmp/lanesong-load-" + std::to_string(getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (settings.db == "sqlite" || settings.db == "both")
    Bench("SQLite", "sqlite:" + (folder / "load.db").string(), (folder / "load.key").string(), settings);
  if (settings.db == "postgresql" || settings.db == "both") {
    // Lies beside the scratch folder and not in it, so removing that folder leaves the cluster
    // alone.
    const std::string cluster = folder.string() + "-pg";
    // The script's output is used as the database URL, and empty output means that no cluster
    // started.
    const std::string url = Run(std::string(LANESONG_SOURCE_DIR) + "/scripts/pg-temp start " + cluster);
    if (url.empty()) {
      std::printf("PostgreSQL skipped: scripts/pg-temp could not start a cluster\n");
    } else {
      try {
        Bench("PostgreSQL", url, cluster + "/load.key", settings);
      } catch (const std::exception& error) {  // the cluster is stopped all the same
        std::printf("PostgreSQL failed: %s\n", error.what());
      }
      Run(std::string(LANESONG_SOURCE_DIR) + "/scripts/pg-temp stop " + cluster);
    }
  }
  std::filesystem::remove_all(folder);
  return 0;
}
