/*
 * Reads result columns back as text or integers, with NULL read as empty or zero and a bad column
 * number throwing std::out_of_range.
 */
#include "server/store/Sql.h"

#include <charconv>

namespace server {

std::string SqlRow::Text(std::size_t column) const {
  return columns_.at(column).value_or(std::string());
}

std::int64_t SqlRow::Int(std::size_t column) const {
  const std::string& text = columns_.at(column).value_or("0");
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leftover characters are refused too: "12a" throws.
  if (error != std::errc() || end != text.data() + text.size())
    throw DatabaseError("column " + std::to_string(column) + " is not an integer");
  return value;
}

}  // namespace server
