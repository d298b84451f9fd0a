#pragma once
// Where the player is and which language to show: the country comes from an IP-geolocation
// service (cached in the settings store), the language from the device (or --lang). The service
// reads the translation table shipped with the app as it starts, so the right language shows from
// the first frame, and at start-up's localisation step it loads the current table from the content
// server (the remote configuration's `localizeUrl`), again whenever a fetched configuration arrives.
// A new table replaces the current one only once it reads; a stored copy that does not read is
// deleted so that the next start downloads it again.
#include <optional>
#include <string>

#include "data/config/RemoteConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

// Where the player is, as the geolocation reply and the settings store's cache give it.
struct LocationInfo {
  std::string status;
  std::string country;
  std::string countryCode = "us";
  std::string language = "English";

  std::string ToJson() const;
  // None when the text is not a JSON object; missing members keep their new values.
  static std::optional<LocationInfo> FromJson(const std::string& text);
};

class LocationService : public engine::Component {
 public:
  using LocationInfo = game::LocationInfo;

  static constexpr const char* LOCAL_KEY = "LOCAL_CACHE_LOCATION";
  static constexpr const char* kShippedTable = "localization/localization";

  static LocationService* Instance;
  // The language to show in place of the device's (--lang); empty: the device's.
  static inline std::string languageOverride;

  std::string apiUrl;           // the geolocation service; empty: the build settings' address
  std::string localizeUrl;      // the translation table's address; the configuration may replace it
  std::string localizationTxt;  // the shipped table; empty: read from the resources
  std::optional<LocationInfo> locationInfo;
  bool isInit = false;
  // Where the current table came from: "none", "shipped", "cache" or "online".
  std::string tableSource = "none";

  // The build setting "locationApiUrl", else "/geo" on the "backendServer".
  static std::string DefaultApiUrl();

  void Awake() override;
  void OnDestroy() override;

  void Init();
  std::string CountryCode() const;
  std::string Language() const;
  void InitLocalization();
  void OnConfigChanged(const RemoteConfig& config);

 private:
  engine::Routine RequestLocation(std::string url);
  void LoadShippedTable();

  engine::Subscription fetchCompleted_;
};

}  // namespace game
