#pragma once
// One row of a leaderboard (a recycled cell): rank, a medal for the first three, the player's
// picture, name and level, and the crowns (global board) or the score (a song's board); a friend
// shows neither and level 0.
#include <cstdint>
#include <string>

#include "platform/ui/RecyclingListView.h"

namespace engine {
class MultiStateVisual;
class Text;
}  // namespace engine

namespace game {

class AvatarBox;
class IProfileModel;

class ItemLeaderboard : public engine::RecyclingListCell {
 public:
  static constexpr const char* kReuseIdentifier = "ItemLeaderboard";
  static constexpr int kMedals = 3;

  engine::Text* index = nullptr;
  engine::Text* crown = nullptr;
  engine::Text* score = nullptr;
  engine::Text* level = nullptr;
  engine::Text* userName = nullptr;
  engine::MultiStateVisual* visualStateMedal = nullptr;  // 0 none, 1 to 3 the first three ranks
  AvatarBox* avatarBox = nullptr;
  const IProfileModel* itemModel = nullptr;  // owned by the list view's profile list
  int m_index = 0;

  void ItemUpdate(const IProfileModel* model, int index);
  void Refresh();
  void UpdateGeneralData(const std::string& id, const std::string& name, int lev);
  void RefreshCellView() override { Refresh(); }

  // The player level of an experience total, rounded down.
  static int LevelOf(std::int64_t exp);
};

}  // namespace game
