#pragma once
// The remote configuration (--remote-config FILE) and the location (--geo "Country,CC") the server
// hands to every game.
#include <optional>
#include <string>

#include "server/service/Reply.h"

namespace server {

// FILE is a JSON object; each member is one parameter, in file order, its value as stored (a text
// as it stands, anything else as its JSON text). Throws std::runtime_error naming the file.
Json LoadRemoteConfig(const std::string& path);

// The /geo answer: "success" with country and countryCode, or "fail" without --geo. The text is
// "Country,CC" (the country may itself hold commas; the code follows the last one). None when bad.
std::optional<Json> GeoAnswer(const std::optional<std::string>& geo);

}  // namespace server
