/*
 * Writes the player's entry as JSON and reads the server's list back into ChallengeData.
 * ReadChallengeData checks the outer shape itself and hands single fields to one Reading. A fault
 * found there turns the later field reads into no-ops, so it is tested once at the end and a
 * half-read list is dropped.
 */
#include "session/online/ChallengeModels.h"

#include <fmt/format.h>

#include <limits>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Names the first fault of a list; the readers stop at it.
struct Reading {
  // Empty while all is well. Text and Int32 write it only when it is still empty, so the fault
  // reported is the first in reading order.
  std::string fault;

  // Absent and null both give nullptr, which leaves the caller's field at its default: an entry
  // without "score" keeps 0. The pointer looks into `object`, so it must not outlive it.
  const Json* Key(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
  }
  void Text(const Json& object, const char* key, const std::string& where, std::string& field) {
    const Json* value = Key(object, key);
    if (!value || !fault.empty()) return;
    if (value->is_string())
      field = value->get<std::string>();
    else
      fault = fmt::format("{}.{} is not text", where, key);
  }
  void Int32(const Json& object, const char* key, const std::string& where, std::int32_t& field) {
    const Json* value = Key(object, key);
    if (!value || !fault.empty()) return;
    // Compared as the widest type, so 2^31 is refused rather than wrapped.
    const bool fits = value->is_number_integer() &&
                      (value->is_number_unsigned()
                           ? value->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                           : value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                 value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
    if (fits)
      field = static_cast<std::int32_t>(value->get<std::int64_t>());
    else
      fault = fmt::format("{}.{} is not a 32-bit whole number", where, key);
  }
};

}  // namespace

// ordered_json keeps the keys in the order given here; the plain json type would sort them.
nlohmann::ordered_json ClientInfo::ToJson() const {
  return {{"id", id}, {"name", name}, {"sub", sub}, {"score", score}};
}

std::optional<ChallengeData> ReadChallengeData(const std::string& text, std::string* error) {
  const auto fail = [error](std::string why) -> std::optional<ChallengeData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // With exceptions off, a bad text comes back as a discarded value instead of a throw.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) return fail("the challenge list is not JSON");
  if (!json.is_object()) return fail("the challenge list is not an object");
  // An error reply is JSON too ({"error": ...}); without the song it names no challenge.
  if (!json.contains("song") || json["song"].is_null()) return fail("the challenge list names no song");
  Reading read;
  ChallengeData challenge;
  read.Text(json, "day", "list", challenge.day);
  read.Int32(json, "song", "list", challenge.song);
  if (const Json* entries = read.Key(json, "data"); entries && read.fault.empty()) {
    if (!entries->is_array()) return fail("list.data is not a list");
    for (std::size_t i = 0; i < entries->size() && read.fault.empty(); ++i) {
      const Json& entry = (*entries)[i];
      const std::string where = fmt::format("list.data[{}]", i);
      if (!entry.is_object()) return fail(where + " is not an object");
      ChallengeItemModel item;
      read.Text(entry, "id", where, item.id);
      read.Text(entry, "name", where, item.name);
      read.Text(entry, "sub", where, item.sub);
      read.Int32(entry, "score", where, item.score);
      // An entry with a fault is added too; the loop then stops and the check after it drops the
      // whole list.
      challenge.data.push_back(std::move(item));
    }
  }
  if (!read.fault.empty()) return fail(read.fault);
  return challenge;
}

}  // namespace game
