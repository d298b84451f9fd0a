#pragma once
// The sign-in service's users as its profile service returns them: one player
// ("/me?fields=id,name,email") and a list ("me/friends?fields=id,name&limit=5000").
#include <optional>
#include <string>
#include <vector>

namespace game {

// What a leaderboard item accepts as the player it shows.
class IProfileModel {
 public:
  virtual ~IProfileModel() = default;
};

struct FBProfile : IProfileModel {
  std::string id;
  std::string name;
  std::string email;

  FBProfile() = default;
  FBProfile(std::string id, std::string name, std::string email)
      : id(std::move(id)), name(std::move(name)), email(std::move(email)) {}

  // {"id", "name", "email"}; a missing key leaves its field empty. Nothing when the text is not a
  // JSON object or a field is not text.
  static std::optional<FBProfile> FromJson(const std::string& text);
};

class IListProfileModel {
 public:
  virtual ~IListProfileModel() = default;
  virtual const IProfileModel* GetModelAt(int index) const = 0;
  virtual int Count() const = 0;
};

struct FBProfileFriends : IListProfileModel {
  std::optional<std::vector<FBProfile>> data;

  const FBProfile* GetModelAt(int index) const override;  // none outside 0..Count()-1
  int Count() const override { return data ? static_cast<int>(data->size()) : 0; }

  // {"data": [profile, ...]}; nothing when it is not of that form.
  static std::optional<FBProfileFriends> FromJson(const std::string& text);
};

}  // namespace game
