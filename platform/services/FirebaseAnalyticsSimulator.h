#pragma once
// A stand-in for the phone's Firebase Analytics on a desktop: the four operations the game uses
// (collection on or off, the user id, user properties, events with text parameters). Nothing
// leaves the device: each call is kept in the run report under "firebase" (written only for
// --report), so a scripted run shows exactly what would have been sent, in order.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class FirebaseAnalyticsSimulator {
 public:
  using TextParams = std::vector<std::pair<std::string, std::string>>;

  static void SetAnalyticsCollectionEnabled(bool enabled);
  static void SetUserId(const std::string& id);
  static void SetUserProperty(const std::string& name, const std::string& value);
  // Events while collection is off are dropped, as the service would.
  static void LogEvent(const std::string& name, const TextParams& parameters = {});

  static bool CollectionEnabled();
  static const std::string& UserId();
};

}  // namespace engine
