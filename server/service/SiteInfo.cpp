/*
 * Builds two JSON answers from what the operator supplies: a parameter list read from a file, and
 * a location split out of one text.
 */
#include "server/service/SiteInfo.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace server {

Json LoadRemoteConfig(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read --remote-config " + path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions off, malformed text yields a discarded value, which is not an object, so the
  // next check catches both cases.
  const Json file = Json::parse(text, nullptr, false);
  if (!file.is_object())
    throw std::runtime_error("--remote-config " + path + " is not a JSON object of parameters");
  Json parameters = Json::array();
  // Values all become texts: "on" stays on, while 5 becomes "5" and true becomes "true".
  for (const auto& [key, value] : file.items())
    parameters.push_back(
        Json{{"key", key}, {"value", value.is_string() ? value.get<std::string>() : value.dump()}});
  return Json{{"parameters", std::move(parameters)}};
}

std::optional<Json> GeoAnswer(const std::optional<std::string>& geo) {
  // No --geo is a valid state with its own answer; none is kept for malformed text.
  if (!geo) return Json{{"status", "fail"}};
  // "Korea, Republic of,KR" splits into "Korea, Republic of" and "KR". A comma at either end would
  // leave a part empty and is refused.
  const std::size_t comma = geo->rfind(',');
  if (comma == std::string::npos || comma == 0 || comma + 1 == geo->size()) return std::nullopt;
  return Json{
      {"status", "success"}, {"country", geo->substr(0, comma)}, {"countryCode", geo->substr(comma + 1)}};
}

}  // namespace server
