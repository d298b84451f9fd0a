#pragma once
// Whole-number fields read from saved files and replies with their range checked: a counter the
// game later adds to must fit its type, and a count that cannot be negative is not. A value out
// of range, a fraction or a text gives the field's fallback (its new-record value), logged; a
// missing field gives it silently (older files lack newer fields).
#include <fmt/format.h>

#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

namespace json_fields_detail {
void LogOutOfRange(std::string_view key, const std::string& value, long long min, unsigned long long max,
                   const std::string& fallback);
}

template <std::integral Int, class Json>
Int ReadCounter(const Json& object, std::string_view key, Int fallback,
                Int min = std::numeric_limits<Int>::min(), Int max = std::numeric_limits<Int>::max()) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  const Json& value = *it;
  if (value.is_number_unsigned()) {
    const auto v = value.template get<std::uint64_t>();
    if (std::cmp_greater_equal(v, min) && std::cmp_less_equal(v, max)) return static_cast<Int>(v);
  } else if (value.is_number_integer()) {
    const auto v = value.template get<std::int64_t>();
    if (std::cmp_greater_equal(v, min) && std::cmp_less_equal(v, max)) return static_cast<Int>(v);
  }
  json_fields_detail::LogOutOfRange(key, value.dump(-1, ' ', false, Json::error_handler_t::replace),
                                    static_cast<long long>(min), static_cast<unsigned long long>(max),
                                    fmt::format("{}", fallback));
  return fallback;
}

}  // namespace engine
