#pragma once
// The leaderboard screens' templates: "Leaderboard" (rank and name, Global / Friends toggles, the
// two lists) and "LeaderboardEachSong" (the song's name, a back button, the list), and the row
// both use. Rows are named for scripted clicks by their place in the list's content.
namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemLeaderboard;

class LeaderboardLayout {
 public:
  // Registers both screens under their names.
  static void Register();
  static void BuildLeaderboard();
  static void BuildLeaderboardEachSong();
  static ItemLeaderboard* BuildRow(engine::Transform* parent);
};

}  // namespace game
