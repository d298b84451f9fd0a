/*
 * Turns an address into something a browser accepts, then hands it over and records the outcome.
 * Resolve does the lookup without opening anything; Open builds on it and reports failures by its
 * result.
 */
#include "screens/popups/PageLink.h"

#include <cctype>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Resources.h"

namespace game {
namespace {

bool IsWebAddress(const std::string& address) {
  // The prefixes are matched in lower case only; any other text is looked up as a resource name.
  for (const char* scheme : {"http://", "https://", "mailto:"})
    if (address.starts_with(scheme)) return true;
  return false;
}

// A path as a file:// address: every byte but the unreserved ones and "/" escaped ("My Games" ->
// "My%20Games").
std::string FileAddress(const std::string& path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  // Unsigned bytes keep isalnum's argument and the table index in range: a space, 0x20, becomes
  // "%20", and the byte 0xC3 becomes "%C3".
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      address += static_cast<char>(c);
    } else {
      address += '%';
      address += kHex[c >> 4];
      address += kHex[c & 0xF];
    }
  }
  return address;
}

}  // namespace

std::optional<std::string> PageLink::Resolve(const std::string& address) {
  if (IsWebAddress(address)) return address;
  const std::optional<std::string> file = engine::Resources::Find(address);
  if (!file) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(*file, ec);
  if (ec) return std::nullopt;
  return FileAddress(absolute.lexically_normal().string());
}

bool PageLink::Open(const std::string& address) {
  const std::optional<std::string> url = Resolve(address);
  if (!url) {
    engine::Log::Error("No page to open at \"" + address + "\"");
    engine::RunReport::Append("openedUrls", {{"address", address}, {"opened", false}});
    return false;
  }
  const engine::IoResult opened = engine::AppInfo::OpenURL(*url);
  if (!opened) engine::Log::Error("The page " + *url + " was not opened: " + opened.error);
  engine::RunReport::Append("openedUrls", {{"address", *url}, {"opened", opened.ok()}});
  return opened.ok();
}

}  // namespace game
