#pragma once
// The Facebook account details read from the Graph API's "/me?fields=id,name,email".
#include <string>

namespace game {

struct FBProfile {
  std::string id;
  std::string name;
  std::string email;
};

}  // namespace game
