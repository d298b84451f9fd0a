// lanesong-tool encrypt-notes IN OUT / decrypt-notes IN OUT: ".inc" note files under the build
// settings' note-file key and IV (AES-128-CBC, zero padding kept on decryption).
#include <cstdio>
#include <string>

#include "data/storage/EncryptHelper.h"
#include "data/storage/StorageError.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/DiskFile.h"
#include "tools/lanesong-tool/command/ToolCommand.h"

namespace tool {
namespace {

// Both commands share one path and differ only in the cipher direction and the name put in their
// messages. Settings, input and conversion all come before the write, so a failure in any of them
// leaves OUT untouched. Bad arguments, unreadable settings or an unreadable input return
// kExitUsage; a failed conversion or write returns kExitFailed.
int Convert(std::vector<std::string> args, const char* name, bool encrypt) {
  CommonFlags flags;
  std::string error;
  // The common flags are taken out of this by-value copy first, so the count covers just IN and
  // OUT. With a wrong count error stays empty, and the usage line ends without a reason.
  if (!TakeCommonFlags(args, flags, error) || args.size() != 2) {
    std::fprintf(stderr, "usage: lanesong-tool %s IN OUT [--assets DIR] [--config FILE]%s%s\n", name,
                 error.empty() ? "" : ": ", error.c_str());
    return kExitUsage;
  }
  const std::string config =
      flags.configFile.empty() ? flags.assetsDir + "/config/settings.json" : flags.configFile;
  // Has to precede the conversion, which takes its key and IV from these settings.
  if (engine::IoResult r = engine::BuildSettings::Load(config); !r) {
    std::fprintf(stderr, "lanesong-tool %s: build settings not read: %s\n", name, r.error.c_str());
    return kExitUsage;
  }
  engine::FileReadResult in = engine::DiskFile::Read(args[0], engine::file_limits::kNoteFile);
  if (!in.bytes) {
    std::fprintf(stderr, "lanesong-tool %s: %s\n", name, in.error.c_str());
    return kExitUsage;
  }
  try {
    const game::EncryptHelper::Bytes data(in.bytes->begin(), in.bytes->end());
    const game::EncryptHelper::Bytes out =
        encrypt ? game::EncryptHelper::Encrypt(data) : game::EncryptHelper::Decrypt(data);
    // A failed write comes back as a result, not as a StorageError, so it is checked here and not
    // in the catch below.
    if (engine::IoResult r = engine::DiskFile::WriteAtomically(args[1], std::string(out.begin(), out.end()));
        !r) {
      std::fprintf(stderr, "lanesong-tool %s: cannot write %s\n", name, r.error.c_str());
      return kExitFailed;
    }
  } catch (const game::StorageError& e) {
    std::fprintf(stderr, "lanesong-tool %s: %s\n", name, e.what());
    return kExitFailed;
  }
  return kExitOk;
}

// The name passed here only labels messages; keep it equal to the one kEncrypt is declared with.
int RunEncrypt(const std::vector<std::string>& args) {
  return Convert(args, "encrypt-notes", true);
}
int RunDecrypt(const std::vector<std::string>& args) {
  return Convert(args, "decrypt-notes", false);
}

const ToolCommand kEncrypt("encrypt-notes", "encrypt-notes IN OUT", "encrypt a note file into an .inc file",
                           RunEncrypt);
const ToolCommand kDecrypt("decrypt-notes", "decrypt-notes IN OUT",
                           "decrypt an .inc note file (the zero padding is kept)", RunDecrypt);

}  // namespace
}  // namespace tool
