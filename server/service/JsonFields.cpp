/*
 * Checks and converts JSON that comes from outside, throwing a RequestError with status 400 at the
 * first value that does not fit. Callers parse the text, confirm that it is an object, look up its
 * members and convert each to a text or an integer; the names they pass serve only the error
 * messages.
 */
#include "server/service/JsonFields.h"

namespace server {

// Counts the bytes that are not continuation bytes (binary 10xxxxxx): "é" is C3 A9 and counts as
// 1.
std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

// Bytes of a multi-byte character are 0x80 or above, so the first loop cannot mistake one for a
// control character. The bound i + 1 < size also holds up for an empty text, where size() - 1
// would wrap.
bool HasControlCharacter(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  // C1 controls U+0080..U+009F are C2 80..C2 9F in UTF-8.
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) == 0xC2 && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      return true;
  return false;
}

Json ParseJson(std::string_view text, const std::string& name) {
  // Parsing without exceptions lets a syntax error become a 400 here.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) throw RequestError(400, name + " is not valid JSON (or not valid UTF-8)");
  return parsed;
}

const Json& RequireObject(const Json& value, const std::string& name) {
  if (!value.is_object()) throw RequestError(400, name + " must be a JSON object");
  return value;
}

std::string ReadTextOfAnyLength(const Json& value, const std::string& name) {
  if (!value.is_string()) throw RequestError(400, name + " must be a text");
  return value.get<std::string>();
}

std::string ReadText(const Json& value, const std::string& name) {
  std::string text = ReadTextOfAnyLength(value, name);
  if (Utf8Length(text) > kMaxTextLength)
    throw RequestError(400, name + " is longer than " + std::to_string(kMaxTextLength) + " characters");
  return text;
}

// Both bounds are inclusive. The JSON library stores parsed numbers without a minus sign as
// unsigned, hence the two branches; 1.0 counts as floating point and is refused.
std::int64_t ReadInt(const Json& value, const std::string& name, std::int64_t min, std::int64_t max) {
  std::int64_t number = 0;
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    number = value.get<std::int64_t>();
  } else if (value.is_number_unsigned()) {
    const auto unsigned_value = value.get<std::uint64_t>();
    // Compared before the cast, since 9223372036854775808 would turn negative as a signed number.
    if (unsigned_value > static_cast<std::uint64_t>(max))
      throw RequestError(400, name + " must be at most " + std::to_string(max));
    number = static_cast<std::int64_t>(unsigned_value);
  } else {
    throw RequestError(400, name + " must be an integer");
  }
  if (number < min) {
    if (min == 0) throw RequestError(400, name + " must not be negative");
    throw RequestError(400, name + " must be at least " + std::to_string(min));
  }
  if (number > max) throw RequestError(400, name + " must be at most " + std::to_string(max));
  return number;
}

// The pointer leads into the object and is good only while that lives unchanged. A member holding
// JSON null is present, so it gives a non-null pointer.
const Json* Find(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const Json& Require(const Json& object, const char* key, const std::string& name) {
  const Json* value = Find(object, key);
  if (value == nullptr) throw RequestError(400, name + " is missing");
  return *value;
}

}  // namespace server
