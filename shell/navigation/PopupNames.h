#pragma once
// The names of the popups: the key in the popup stack and the template's name under "Popups".
#include <string>

namespace game {

struct PopupNames {
  static inline const std::string Setting = "Setting";
  static inline const std::string Rating = "Rating";
  static inline const std::string Confirm = "Confirm";
  static inline const std::string WatchAds = "WatchAds";
  static inline const std::string SongList = "SongList";
  static inline const std::string Feedback = "Feedback";
  static inline const std::string DeleteAccount = "DeleteAccount";
  static inline const std::string Loading = "Loading";
  // The developer tools: the hidden panel and its log viewer.
  static inline const std::string DevPanel = "DevPanel";
  static inline const std::string LogViewer = "LogViewer";
};

}  // namespace game
