#pragma once
// Shows a notification to the player now: through the desktop's notification server when one
// answers, else (always in headless runs) as the log line
//   -----> Local notification: <title>: <content>
#include <string>

namespace engine {

class LocalNotifier {
 public:
  static void SetHeadless(bool headless);
  static void Show(const std::string& title, const std::string& content);
};

}  // namespace engine
