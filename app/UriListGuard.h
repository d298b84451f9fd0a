#pragma once
// A drop's list of URIs (text/uri-list) as the window may hand it to SDL on X11. SDL 2.26 reads a line
// that is neither an absolute file URI nor SCHEME://... ("song.mid", "mailto:x", "file:a.mid") from
// one byte before its buffer (seen dropping them on the window: an AddressSanitizer abort inside
// SDL_PollEvent), passes file://localhost/PATH over, and cuts a path at "%00" (another file than the
// one named). The guard reads the list before SDL does (SDL_SYSWMEVENT through the event filter, which
// runs before SDL handles the X event) and rewrites it: the files of this computer as file:///PATH,
// every other line left out with a warning that names it.
#include <string>
#include <string_view>
#include <vector>

namespace app {

class UriListGuard {
 public:
  struct Sorted {
    std::string kept;                  // the local files' URIs, each line ended by CR LF
    std::vector<std::string> refused;  // each line left out, with why
  };
  // `hostName` is this computer's: file://HOST/PATH names a local file only with it.
  static Sorted Sort(std::string_view uriList, std::string_view hostName);

  // Puts the guard on SDL's event filter; on other video drivers than X11 it sees nothing.
  static void Install();
  static void Uninstall();
};

}  // namespace app
