#pragma once
// The cloud backend's replies as the game reads them, and the per-song entry it sends. Every reply
// carries the common keys of CloudDataModel. A missing key (or null) leaves its field empty; a
// value of the wrong type, a number out of its field's range or a body that is not a JSON object
// fails the whole reply (the Read functions then return nothing and name the fault in `error`).
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "player/UserDataModel.h"

namespace game {

struct CloudDataModel {
  int result_code = 0;
  std::string extra;
  bool is_new = false;
  std::int64_t server_time = 0;
};

// "Login": result_code 2 = the backend holds a record for the account; is_new = it held none.
struct CloudLoginModel : CloudDataModel {
  std::shared_ptr<UserDataModel> data;  // the backend's copy; null when the reply has none
};

struct GlobalPlayerModel {
  std::int64_t exp = 0;
  std::int64_t total_ranking = 0;
  int total_crown = 0;
  std::int64_t total_star = 0;
  std::string facebook_id;
  std::string facebook_name;
  std::string country;
  int isVip = 0;
};

struct EachSongPlayerModel {
  std::int64_t exp = 0;
  std::string facebook_id;
  std::string facebook_name;
  int score = 0;
  int isVip = 0;

  nlohmann::ordered_json ToJson() const;
};

// "GetGlobalRanking".
struct CloudLeaderboard : CloudDataModel {
  int index_me = -1;  // the caller's place, -1 when not ranked
  std::vector<GlobalPlayerModel> data;
};

// "GetEachSongRanking": entries in rank order.
struct CloudEachSongLeaderboard : CloudDataModel {
  std::vector<EachSongPlayerModel> data;
};

std::optional<CloudDataModel> ReadCloudDataModel(const std::string& text, std::string* error = nullptr);
// The record in `data` is stamped with this device's identifier on a later frame (UserDataModel::FromReply).
std::optional<CloudLoginModel> ReadCloudLoginModel(const std::string& text, std::string* error = nullptr);
std::optional<CloudLeaderboard> ReadCloudLeaderboard(const std::string& text, std::string* error = nullptr);
std::optional<CloudEachSongLeaderboard> ReadCloudEachSongLeaderboard(const std::string& text,
                                                                     std::string* error = nullptr);

}  // namespace game
