#pragma once
// Account and device details carried inside the player record. The first three mirror the linked
// Facebook account; appleID/appleName hold the Sign in with Apple account; the device fields are part
// of the exchanged form and stay empty.
#include <string>

namespace game {

struct UserProfile {
  std::string facebook_id;
  std::string facebook_name;
  std::string email;
  std::string device_model;
  std::string push_id;
  std::string device_id;
  std::string device_os;
  std::string appleID;
  std::string appleName;

  bool operator==(const UserProfile&) const = default;
};

}  // namespace game
