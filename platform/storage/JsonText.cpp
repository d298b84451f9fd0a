#include "platform/storage/JsonText.h"

#include <fmt/format.h>

#include <exception>
#include <new>

namespace engine {
namespace {

// What the parser itself does not refuse: nesting past the limit (counted from the brackets outside
// strings), and a NUL byte, where the parser would stop as if the text ended there and take the
// text before it. The empty text: neither.
std::string PreScan(std::string_view text, int depthLimit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return fmt::format("a NUL byte at offset {}", i);
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > depthLimit) return fmt::format("nested deeper than {} levels", depthLimit);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return {};
}

}  // namespace

template <class Json>
JsonParse<Json> ParseJson(std::string_view text, int depthLimit) {
  JsonParse<Json> result;
  result.error = PreScan(text, depthLimit);
  if (!result.error.empty()) return result;
  try {
    result.value = Json::parse(text);
  } catch (const std::bad_alloc&) {
    result.error = "too large to hold in memory";
  } catch (const std::exception& e) {
    result.error = e.what();  // "[json.exception.parse_error.101] parse error at line 1, column 9: ..."
  }
  return result;
}

template JsonParse<nlohmann::json> ParseJson(std::string_view, int);
template JsonParse<nlohmann::ordered_json> ParseJson(std::string_view, int);

}  // namespace engine
