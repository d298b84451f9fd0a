/*
 * Keeps the facts about the running app in one process-wide record behind static functions. The
 * data folder and the device id are worked out on first request and then cached, the id from a
 * file inside the folder, so a folder of one's own has to be set before either is asked for. The
 * language is read from the environment at each call. An address to open must pass a check of its
 * scheme, or of where its file really lies, before a desktop program is started for it.
 */
#include "platform/storage/AppInfo.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/core/Log.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/Resources.h"

// POSIX leaves this declaration to the program; OpenURL passes it on so that xdg-open sees the
// same environment as the game.
extern char** environ;

namespace engine {
namespace {

constexpr int kDefaultFrameRate = 60;
constexpr const char* kDeviceIdFile = "device_id";

// An empty folder or deviceId means not worked out yet, which is what makes DataFolder() and
// DeviceId() fill them in on first use.
struct State {
  std::string configuredFolder;
  std::string folder;  // resolved and created
  std::string deviceId;
  int frameRate = kDefaultFrameRate;
  bool headless = false;
};

State& S() {
  static State state;
  return state;
}

// An empty variable counts as unset. With HOME=/home/player and no XDG_DATA_HOME the result is
// /home/player/.local/share/lanesong; without either it is relative to the working directory.
std::string DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/lanesong";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/lanesong";
}

std::string NewDeviceId() {
  std::random_device device;
  std::string id;
  constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) id += kHex[device() % 16];
  return id;
}

// The id stored at `path`, or a new one stored there for the next run. Kept apart from DeviceId()
// so that the function returning the cached reference holds no local file buffer: GCC 12 at -O2
// reports a false -Wreturn-local-addr when it does.
std::string StoredOrNewDeviceId(const std::string& path) {
  FileReadResult read = DiskFile::Read(path);
  // Any length but 32 counts as no id, so a cut-off file is replaced; so is one with a newline
  // added by an editor, at 33 bytes.
  if (read.bytes && read.bytes->size() == 32) return *read.bytes;
  std::string id = NewDeviceId();
  if (IoResult r = DiskFile::WriteAtomically(path, id); !r)
    Log::Error("Device id not stored, it will change next run: " + r.error);
  return id;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%20" and the like decoded; none for a broken escape or a NUL.
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two characters must follow the percent sign: "%2" at the end gives -1 here, and then low is
    // not read past the text. "%2F" gives 2 and 15, so 2 * 16 + 15 = 47, a slash.
    const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    // A bad first digit has already made low -1, so one test covers both. "%00" is refused because
    // a NUL would end the path early in the system calls.
    if (low < 0 || (high == 0 && low == 0)) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// A file:// address is opened only for a file of the resources folder (the pages shipped with the
// game), so an address cannot make the desktop open or run anything else.
bool IsResourceFile(const std::string& url) {
  constexpr std::string_view kScheme = "file://";
  if (!url.starts_with(kScheme)) return false;
  const std::optional<std::string> path = PercentDecoded(std::string_view(url).substr(kScheme.size()));
  if (!path || !path->starts_with('/')) return false;
  std::error_code ec;
  // Resolves links and ".." and fails when nothing exists there, so the comparison below sees
  // where the file really is.
  const std::filesystem::path file = std::filesystem::canonical(*path, ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) return false;
  const std::filesystem::path root = std::filesystem::canonical(Resources::Root(), ec);
  if (ec) return false;
  // Compared name by name, not as text: for the root /game/res the file /game/res/a.html uses up
  // the whole root, while /game/res2/a.html differs at res2.
  const auto [inRoot, inFile] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return inRoot == root.end();
}

bool IsOpenableUrl(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "mailto:"})
    if (url.starts_with(scheme)) return true;
  return IsResourceFile(url);
}

}  // namespace

std::string AppInfo::Version() {
  return LANESONG_VERSION;
}

// Both cached values depend on the folder, so they are dropped and worked out again on the next
// request. An empty text brings back the default folder.
void AppInfo::SetDataFolder(std::string folder) {
  S().configuredFolder = std::move(folder);
  S().folder.clear();
  S().deviceId.clear();
}

const std::string& AppInfo::DataFolder() {
  State& s = S();
  if (s.folder.empty()) {
    s.folder = s.configuredFolder.empty() ? DefaultDataFolder() : s.configuredFolder;
    std::error_code ec;
    // An existing folder is no error here. After a failure the path stays cached, so the message
    // is logged once and not at every call.
    std::filesystem::create_directories(s.folder, ec);
    if (ec) Log::Error("Data folder not created: " + ec.message() + ": " + s.folder);
  }
  return s.folder;
}

const std::string& AppInfo::DeviceId() {
  State& s = S();
  if (s.deviceId.empty()) s.deviceId = StoredOrNewDeviceId(DataFolder() + "/" + kDeviceIdFile);
  return s.deviceId;
}

std::string AppInfo::DeviceLanguage() {
  // The locale's language code (and the region, for Chinese) to the language's name.
  static const std::pair<const char*, const char*> kNames[] = {{"zh_CN", "ChineseSimplified"},
                                                               {"zh_SG", "ChineseSimplified"},
                                                               {"zh_TW", "ChineseTraditional"},
                                                               {"zh_HK", "ChineseTraditional"},
                                                               {"af", "Afrikaans"},
                                                               {"ar", "Arabic"},
                                                               {"eu", "Basque"},
                                                               {"be", "Belarusian"},
                                                               {"bg", "Bulgarian"},
                                                               {"ca", "Catalan"},
                                                               {"zh", "Chinese"},
                                                               {"cs", "Czech"},
                                                               {"da", "Danish"},
                                                               {"nl", "Dutch"},
                                                               {"en", "English"},
                                                               {"et", "Estonian"},
                                                               {"fo", "Faroese"},
                                                               {"fi", "Finnish"},
                                                               {"fr", "French"},
                                                               {"de", "German"},
                                                               {"el", "Greek"},
                                                               {"he", "Hebrew"},
                                                               {"hu", "Hungarian"},
                                                               {"is", "Icelandic"},
                                                               {"id", "Indonesian"},
                                                               {"it", "Italian"},
                                                               {"ja", "Japanese"},
                                                               {"ko", "Korean"},
                                                               {"lv", "Latvian"},
                                                               {"lt", "Lithuanian"},
                                                               {"nb", "Norwegian"},
                                                               {"nn", "Norwegian"},
                                                               {"no", "Norwegian"},
                                                               {"pl", "Polish"},
                                                               {"pt", "Portuguese"},
                                                               {"ro", "Romanian"},
                                                               {"ru", "Russian"},
                                                               {"sr", "SerboCroatian"},
                                                               {"hr", "SerboCroatian"},
                                                               {"bs", "SerboCroatian"},
                                                               {"sk", "Slovak"},
                                                               {"sl", "Slovenian"},
                                                               {"es", "Spanish"},
                                                               {"sv", "Swedish"},
                                                               {"th", "Thai"},
                                                               {"tr", "Turkish"},
                                                               {"uk", "Ukrainian"},
                                                               {"vi", "Vietnamese"}};
  // The first variable that is set and not empty decides, even when its language has no name:
  // LC_ALL=C with LANG=de_DE gives Unknown, not German.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string locale(value);
    // zh_TW.UTF-8 gives the language zh and the region zh_TW. Without a separator find_first_of
    // returns npos and the whole text is kept, so de stays de.
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    const std::string region = locale.substr(0, locale.find_first_of(".@"));
    // The whole table is tried with the region before the language alone, so zh_TW finds its own
    // row; zh_MO has none and falls to zh, Chinese.
    for (const auto& [code, name] : kNames)
      if (region == code) return name;
    for (const auto& [code, name] : kNames)
      if (language == code) return name;
    return "Unknown";  // C, POSIX and languages without a name
  }
  return "Unknown";
}

int AppInfo::TargetFrameRate() {
  return S().frameRate;
}

void AppInfo::SetTargetFrameRate(int framesPerSecond) {
  S().frameRate = framesPerSecond;
}

void AppInfo::SetHeadless(bool headless) {
  S().headless = headless;
}

IoResult AppInfo::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url))
    return IoResult::Failure("not an http, https or mailto address, nor a file of the resources folder");
  if (S().headless) {
    Log::Info("OpenURL (headless): " + url);
    return IoResult::Success();
  }
  // A fixed argument vector and no shell: the address cannot change what is run.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not in errno. Success means that xdg-open started,
  // not that it showed the page.
  if (int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); rc != 0)
    return IoResult::Failure("xdg-open not started: " + std::string(std::strerror(rc)));
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();  // reap it without blocking the frame
  return IoResult::Success();
}

// Also clears the headless flag and the configured folder. References handed out earlier stay
// valid, as the strings are assigned in place, but they then read as empty.
void AppInfo::Reset() {
  S() = State{};
}

}  // namespace engine
