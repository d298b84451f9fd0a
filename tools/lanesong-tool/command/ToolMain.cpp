// lanesong-tool: inspect and convert the game's files from the command line. The same main serves
// lanesong-tool-import, with the commands its own files register.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/ResourceFolder.h"
#include "tools/lanesong-tool/command/ToolCommand.h"

namespace tool {

ToolCommand::ToolCommand(std::string n, std::string u, std::string s, Run r)
    : name(std::move(n)), usage(std::move(u)), summary(std::move(s)), run(r) {
  const_cast<std::vector<const ToolCommand*>&>(All()).push_back(this);
}

const std::vector<const ToolCommand*>& ToolCommand::All() {
  static std::vector<const ToolCommand*> all;
  return all;
}

bool TakeCommonFlags(std::vector<std::string>& args, CommonFlags& flags, std::string& error) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--assets" || args[i] == "--config") {
      if (i + 1 >= args.size()) {
        error = args[i] + " needs a value";
        return false;
      }
      (args[i] == "--assets" ? flags.assetsDir : flags.configFile) = args[i + 1];
      ++i;
    } else {
      rest.push_back(args[i]);
    }
  }
  args = std::move(rest);
  const engine::ResourceFolderSearch found =
      engine::ResourceFolder::Find(flags.assetsDir, engine::ResourceFolder::ProgramFolder());
  if (found.folder) {
    flags.assetsDir = *found.folder;
  } else if (!flags.assetsDir.empty()) {
    error = found.error;
    return false;
  }  // none found: only a command that needs the build settings fails, and says so
  return true;
}

}  // namespace tool

namespace {

void PrintHelp(FILE* out) {
  std::fputs("Usage: lanesong-tool COMMAND [ARGS...]\n\nCommands:\n", out);
  for (const tool::ToolCommand* c : tool::ToolCommand::All())
    std::fprintf(out, "  %-48s %s\n", c->usage.c_str(), c->summary.c_str());
  std::fputs("\nEvery command takes --assets DIR and --config FILE, like the game.\n", out);
}

}  // namespace

int main(int argc, char** argv) {
  // Diagnostics go to stderr only when asked for: the tools' stdout is data.
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    PrintHelp(args.empty() ? stderr : stdout);
    return args.empty() ? tool::kExitUsage : tool::kExitOk;
  }
  for (const tool::ToolCommand* c : tool::ToolCommand::All()) {
    if (c->name != args[0]) continue;
    args.erase(args.begin());
    return c->run(args);
  }
  std::fprintf(stderr, "lanesong-tool: unknown command %s (see --help)\n", args[0].c_str());
  return tool::kExitUsage;
}
