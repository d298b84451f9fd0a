#pragma once
// The challenge's records as the score server exchanges them: the entry the game sends
// (ClientInfo) and the list it answers (ChallengeData). Reading a list: it must name its song
// (an error reply is a JSON object too); any other missing or null key leaves its field empty; a
// value of the wrong type, a number outside 32 bits or a text that is not a JSON object fails the
// whole list (nothing is returned and `error` names the fault).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The player's entry as sent: the keys go in the order id, name, sub, score.
struct ClientInfo {
  std::string id;  // the device's unique identifier
  std::string name;
  std::string sub;  // the player's message
  std::int32_t score = 0;

  nlohmann::ordered_json ToJson() const;
};

struct ChallengeItemModel {
  std::string id;  // the server shows a device as the SHA-256 of its identifier (hex)
  std::string name;
  std::string sub;
  std::int32_t score = 0;
};

struct ChallengeData {
  std::string day;  // carried, not shown
  std::int32_t song = -1;
  std::vector<ChallengeItemModel> data;  // in the server's order
};

std::optional<ChallengeData> ReadChallengeData(const std::string& text, std::string* error = nullptr);

}  // namespace game
