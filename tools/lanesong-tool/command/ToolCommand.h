#pragma once
// lanesong-tool subcommands. Each command lives in its own file and registers itself with a
// static ToolCommand object; the files are compiled into the executable, so every registration runs.
#include <string>
#include <vector>

namespace tool {

// Exit codes shared by every subcommand.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the input was read but could not be converted
constexpr int kExitUsage = 2;   // bad arguments, or a missing or unreadable file

struct ToolCommand {
  using Run = int (*)(const std::vector<std::string>& args);
  ToolCommand(std::string name, std::string usage, std::string summary, Run run);

  std::string name;
  std::string usage;    // "notes FILE [--ext EXT] ..."
  std::string summary;  // one line for --help
  Run run;

  static const std::vector<const ToolCommand*>& All();
};

// Common argument handling for commands: the flags every tool shares.
struct CommonFlags {
  std::string assetsDir;   // found like the game's when not given (engine::ResourceFolder)
  std::string configFile;  // empty: <assets>/config/settings.json
};
// Removes --assets DIR and --config FILE from args into flags and finds the resources folder when
// none is given; false with a message on error (a folder given that holds no resources too).
bool TakeCommonFlags(std::vector<std::string>& args, CommonFlags& flags, std::string& error);

}  // namespace tool
