/*
 * Reads the sign-in service's JSON replies into profiles, with the player's own reply and each
 * friends entry held to the same rules by ReadProfile. Malformed text or a value of the wrong type
 * gives no result.
 */
#include "player/FBProfile.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

std::optional<FBProfile> ReadProfile(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  FBProfile profile;
  for (auto [key, field] :
       {std::pair{"id", &profile.id}, std::pair{"name", &profile.name}, std::pair{"email", &profile.email}}) {
    const auto value = json.find(key);
    if (value == json.end() || value->is_null()) continue;
    if (!value->is_string()) return std::nullopt;
    *field = value->get<std::string>();
  }
  return profile;
}

}  // namespace

std::optional<FBProfile> FBProfile::FromJson(const std::string& text) {
  // With exceptions off, text that does not parse becomes a discarded value, which is not an
  // object and so gives nothing.
  return ReadProfile(nlohmann::json::parse(text, nullptr, false));
}

const FBProfile* FBProfileFriends::GetModelAt(int index) const {
  if (!data || index < 0 || index >= Count()) return nullptr;
  return &(*data)[static_cast<std::size_t>(index)];
}

std::optional<FBProfileFriends> FBProfileFriends::FromJson(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  FBProfileFriends friends;
  const auto list = json.find("data");
  if (list == json.end() || list->is_null()) return friends;
  if (!list->is_array()) return std::nullopt;
  // Set even for an empty array, so "[]" stays distinct from a reply without the key.
  friends.data.emplace();
  for (const auto& entry : *list) {
    auto profile = ReadProfile(entry);
    // One unreadable entry fails the whole list.
    if (!profile) return std::nullopt;
    friends.data->push_back(std::move(*profile));
  }
  return friends;
}

}  // namespace game
