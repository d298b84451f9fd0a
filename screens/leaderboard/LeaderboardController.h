#pragma once
// The "Leaderboard" screen: the global board (sorted by crowns, most first) and the player's
// friends, one at a time by the two toggles, with the player's own rank and name above. Both are
// fetched each time the screen is shown; the loading indicator stays until the first reply. A
// reply goes to the board shown when it arrives (a second visit while the first fetch is still out
// sends no second fetch, and is answered by the first).
#include <memory>

#include "platform/core/Object.h"
#include "platform/ui/ScreenBase.h"

namespace engine {
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace game {

struct CloudLeaderboard;
struct FBProfileFriends;
class LeaderboardScrollView;

class LeaderboardController : public engine::ScreenBase {
 public:
  engine::Text* indexMeText = nullptr;
  engine::Text* nameText = nullptr;
  engine::GameObject* loading = nullptr;
  LeaderboardScrollView* globalList = nullptr;
  LeaderboardScrollView* friendList = nullptr;
  engine::Toggle* globalBtn = nullptr;
  engine::Toggle* friendBtn = nullptr;

  // The board shown now, if any.
  static LeaderboardController* Shown() { return shown_.Get(); }

  void ApplyData(const CloudLeaderboard* data);
  void ApplyFriendsData(const FBProfileFriends* data);
  // Each list is visible while its toggle is on (the global one once its reply has come).
  void OnToggleClick();

  void OnEnable() override;
  void Start() override;
  void OnKeyBack() override;

 private:
  static inline engine::Ref<LeaderboardController> shown_;
  bool globalLoaded_ = false;
};

}  // namespace game
