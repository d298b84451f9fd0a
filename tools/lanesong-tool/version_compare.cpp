// lanesong-tool version-compare A B: prints -1, 0 or 1, comparing dotted versions as the game does.
#include <cstdio>

#include "data/storage/SAExtension.h"
#include "tools/lanesong-tool/command/ToolCommand.h"

namespace tool {
namespace {

int RunVersionCompare(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fputs("usage: lanesong-tool version-compare A B\n", stderr);
    return kExitUsage;
  }
  std::printf("%d\n", game::SAExtension::CompareVersionStrings(args[0], args[1]));
  return kExitOk;
}

const ToolCommand kVersionCompare("version-compare", "version-compare A B",
                                  "compare two versions: -1, 0 or 1", RunVersionCompare);

}  // namespace
}  // namespace tool
