#include "app/UriListGuard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/core/Log.h"

namespace app {
namespace {

// Far more than any drop of files needs (10,000 paths of 100 bytes); a longer list is refused whole
// rather than cut inside a path.
constexpr long kLongestListBytes = 1 << 20;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// The absolute path (still percent-encoded) a file URI names on this computer, after its "file:".
std::optional<std::string_view> LocalPath(std::string_view rest, std::string_view hostName,
                                          std::string& why) {
  if (rest.starts_with("//")) {
    const std::size_t slash = rest.find('/', 2);
    if (slash == std::string_view::npos) {
      why = "it names no path";
      return std::nullopt;
    }
    const std::string_view host = rest.substr(2, slash - 2);
    const bool local =
        host.empty() || host == hostName || (host.size() == 9 && StartsWithNoCase(host, "localhost"));
    if (local) return rest.substr(slash);
    why = "a file of another computer (" + std::string(host) + ")";
    return std::nullopt;
  }
  if (rest.starts_with("/")) return rest;
  why = "not an absolute path";
  return std::nullopt;
}

// A refused line as the log shows it: control characters (a terminal's escapes) as '?'.
std::string Printable(std::string_view line) {
  std::string shown(line);
  std::replace_if(
      shown.begin(), shown.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
  return shown;
}

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// The list SDL is about to read from the window's property, rewritten there when the guard leaves
// lines out.
void GuardDroppedList(const XSelectionEvent& selection) {
  Display* display = selection.display;
  if (selection.property == None || selection.selection != XInternAtom(display, "XdndSelection", False) ||
      selection.target != XInternAtom(display, "text/uri-list", False))
    return;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, selection.requestor, selection.property, 0, kLongestListBytes / 4, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) != Success)
    return;
  const std::string list = data && format == 8 ? std::string(reinterpret_cast<const char*>(data), count) : "";
  if (data) XFree(data);
  UriListGuard::Sorted sorted;
  if (format != 8 || after > 0)
    sorted.refused.push_back(format != 8 ? "the dropped list is not text"
                                         : "the dropped list is longer than 1 MiB, so none of it is read");
  else
    sorted = UriListGuard::Sort(list, HostName());
  for (const std::string& refused : sorted.refused) engine::Log::Warning("Drop: left out " + refused);
  if (sorted.kept == list) return;
  XChangeProperty(display, selection.requestor, selection.property, type != None ? type : selection.target, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(sorted.kept.data()),
                  static_cast<int>(sorted.kept.size()));
}

int Filter(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* message = event->syswm.msg;
  if (message && message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == SelectionNotify)
    GuardDroppedList(message->msg.x11.event.xselection);
  return 0;  // nothing else reads the window system's own events: they stay out of the queue
}

}  // namespace

UriListGuard::Sorted UriListGuard::Sort(std::string_view uriList, std::string_view hostName) {
  uriList = uriList.substr(0, uriList.find('\0'));  // SDL reads the list as a C string
  Sorted sorted;
  while (!uriList.empty()) {
    const std::size_t end = std::min(uriList.find('\n'), uriList.size());
    std::string_view line = uriList.substr(0, end);
    uriList.remove_prefix(std::min(end + 1, uriList.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;  // a comment line
    std::string why = "not a file (only files of this computer are imported)";
    std::optional<std::string_view> path;
    if (StartsWithNoCase(line, "file:")) path = LocalPath(line.substr(5), hostName, why);
    while (path && path->starts_with("//")) path->remove_prefix(1);  // one root, however it was written
    if (path && path->find("%00") != std::string_view::npos) {
      why = "its path holds %00, which would cut it short";
      path.reset();
    }
    if (path)
      sorted.kept += "file://" + std::string(*path) + "\r\n";
    else
      sorted.refused.push_back(Printable(line) + ": " + why);
  }
  return sorted;
}

void UriListGuard::Install() {
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetEventFilter(Filter, nullptr);
}

void UriListGuard::Uninstall() {
  SDL_SetEventFilter(nullptr, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
}

}  // namespace app
