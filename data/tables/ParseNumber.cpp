/*
 * Both number parsers go through one template: trim, drop a leading plus, then demand that
 * std::from_chars consumes all that is left, so "12abc" gives none instead of 12.
 */
#include "data/tables/ParseNumber.h"

#include <charconv>
#include <cmath>

namespace game {
namespace {

std::string_view WithoutPlus(std::string_view text) {
  text = TrimWhiteSpace(text);
  // from_chars takes a minus but no plus, so the plus is removed here. "+-5" keeps its plus and
  // fails instead of reading as -5.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  text = WithoutPlus(text);
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
  constexpr std::string_view kWhite = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

std::optional<int> ParseInt32(std::string_view text) {
  return ParseWhole<int>(text);
}

std::optional<float> ParseFloat32(std::string_view text) {
  std::optional<float> value = ParseWhole<float>(text);
  // from_chars also accepts "inf" and "nan"; both become none here.
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace game
