// lanesong-tool import ...: runs lanesong-tool-import, the program beside this one that holds the
// import, with the same arguments; its output and exit code are the command's.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/storage/ResourceFolder.h"
#include "tools/lanesong-tool/command/ImportCommand.h"
#include "tools/lanesong-tool/command/ToolCommand.h"

namespace tool {
namespace {

int Run(const std::vector<std::string>& args) {
  // Only the program's own folder: a bare name would run whatever the current folder holds.
  const std::string folder = engine::ResourceFolder::ProgramFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "lanesong-tool import: cannot find the folder of lanesong-tool, where %s is\n",
                 kImportProgram);
    return kExitFailed;
  }
  const std::string program = folder + "/" + kImportProgram;
  std::vector<std::string> all{program, "import"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(program.c_str(), argv.data());
  const int error = errno;
  std::fprintf(stderr, "lanesong-tool import: cannot run %s: %s\n", program.c_str(), std::strerror(error));
  return kExitFailed;
}

const ToolCommand command{"import", kImportUsage, kImportSummary, Run};

}  // namespace
}  // namespace tool
