#pragma once
// Opens one of the game's addresses in the desktop's browser: a web address as it is, a page of the
// resources folder as a file:// address of the file found there. Every address opened (or refused)
// goes into the run report under "openedUrls", so a headless run shows where a button leads.
#include <optional>
#include <string>

namespace game {

class PageLink {
 public:
  // The address the browser is given: `address` itself for http, https and mailto, else the
  // file:// address of the resource it names; none when no such resource exists.
  static std::optional<std::string> Resolve(const std::string& address);
  // False, with an error log, when the address names nothing or the browser was not started.
  static bool Open(const std::string& address);
};

}  // namespace game
