#pragma once
// Facts about the running app: its version, where it keeps its data, the device's id and language,
// the frame rate it aims for, and opening a web address. Network reachability is platform/net's.
#include <string>

#include "platform/storage/IoResult.h"

namespace engine {

class AppInfo {
 public:
  // The game's version text, e.g. "0.1.0".
  static std::string Version();

  // The persistent data folder: the one set here (--data-dir), else $XDG_DATA_HOME/lanesong, else
  // ~/.local/share/lanesong. Created when first asked for.
  static void SetDataFolder(std::string folder);
  static const std::string& DataFolder();

  // A random id made on the first run and kept in the data folder, so it is the same every run.
  static const std::string& DeviceId();
  // The language of the user's locale (the first set of LC_ALL, LC_MESSAGES, LANG) by name:
  // "Vietnamese", "Norwegian" (nb, nn, no), "SerboCroatian" (sr, hr, bs), "ChineseSimplified"
  // (zh_CN), "ChineseTraditional" (zh_TW), ...; "Unknown" when unset, C, POSIX or unlisted.
  static std::string DeviceLanguage();

  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // Opens an http, https or mailto address, or the file:// address of a file inside the resources
  // folder (a page shipped with the game), in the desktop's browser (xdg-open, started without a
  // shell); headless runs only log it. Other addresses are refused.
  static void SetHeadless(bool headless);
  static IoResult OpenURL(const std::string& url);

  // Forgets the data folder, device id and frame rate (tests).
  static void Reset();
};

}  // namespace engine
