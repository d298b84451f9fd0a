#pragma once
// Reading JSON from outside (saved files, server replies): a value or a message, never an
// exception, and never a document nested deeper than a limit (whatever walks it later, dump
// included, recurses once per level).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kJsonDepthLimit = 64;

template <class Json>
struct JsonParse {
  std::optional<Json> value;
  std::string error;  // why the text is not accepted, when there is no value
  explicit operator bool() const { return value.has_value(); }
};

// Json is nlohmann::json or nlohmann::ordered_json.
template <class Json>
JsonParse<Json> ParseJson(std::string_view text, int depthLimit = kJsonDepthLimit);

extern template JsonParse<nlohmann::json> ParseJson(std::string_view, int);
extern template JsonParse<nlohmann::ordered_json> ParseJson(std::string_view, int);

}  // namespace engine
