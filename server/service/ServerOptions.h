#pragma once
// The command line of lanesong-server.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/service/RateLimiter.h"

namespace server {

struct ServerOptions {
  std::string db;
  std::string bind = "127.0.0.1";
  int port = 8080;
  bool dev_idp = false;
  int threads = 64;
  std::int64_t board_cache_ms = 1000;  // how long a ranking board may be served from memory
  std::vector<int> challenge_songs = {49, 148, 31};
  RateLimit rate;
  bool sqlite_full_sync = false;
  std::string key_file;  // default: beside a SQLite database
  std::string app_id = "lanesong";
  std::string client_key;
  std::optional<std::string> remote_config;
  std::optional<std::string> geo;
  std::optional<std::string> content;
  std::string cover_token;
};

struct ParsedOptions {
  std::optional<ServerOptions> options;  // none with --help or an error
  bool help = false;
  std::string error;  // one line for stderr
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string HelpText();
bool IsLoopback(const std::string& address);

}  // namespace server
