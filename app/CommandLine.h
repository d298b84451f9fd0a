#pragma once
// The game's command line. Parse never exits: it returns the options or a message for the user.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool offline = false;
  std::string dataDir;     // empty: $XDG_DATA_HOME/lanesong
  std::string assetsDir = "assets";
  std::string configFile;  // empty: <assets>/config/settings.json
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string reportFile;
  std::optional<unsigned> seed;
  std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE, in order
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
