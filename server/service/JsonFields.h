#pragma once
// Typed reads of outside JSON, each naming the offending parameter in its RequestError (400).
#include <cstdint>
#include <string>
#include <string_view>

#include "server/service/Reply.h"

namespace server {

inline constexpr std::size_t kMaxTextLength = 64;  // characters (code points), not bytes

std::size_t Utf8Length(std::string_view text);
bool HasControlCharacter(std::string_view text);

// Parses a JSON text from outside; bad syntax or bad UTF-8 is a 400 naming `name`.
Json ParseJson(std::string_view text, const std::string& name);

const Json& RequireObject(const Json& value, const std::string& name);
std::string ReadText(const Json& value, const std::string& name);             // at most 64 characters
std::string ReadTextOfAnyLength(const Json& value, const std::string& name);  // JSON texts inside JSON
std::int64_t ReadInt(const Json& value, const std::string& name, std::int64_t min, std::int64_t max);

// The member `key` of `object`, or null when absent.
const Json* Find(const Json& object, const char* key);
const Json& Require(const Json& object, const char* key, const std::string& name);

}  // namespace server
