#pragma once
// The "LeaderboardEachSong" screen, opened with a song (a SongDataModel): the song's name and its
// best scores in the order the backend ranks them. The loading indicator stays until a reply.
// The back key and the back button return to the song list.
#include <any>
#include <optional>

#include "data/records/SongDataModel.h"
#include "platform/ui/ScreenBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct CloudEachSongLeaderboard;
class LeaderboardScrollView;

class LeaderboardEachSongController : public engine::ScreenBase {
 public:
  engine::Text* songNameTxt = nullptr;
  engine::GameObject* loading = nullptr;
  LeaderboardScrollView* list = nullptr;
  std::optional<SongDataModel> song;

  void OnSet(const SongDataModel* shown);
  void ApplyData(const CloudEachSongLeaderboard* data);
  void GoBack();

  void OnEnable() override;
  void Start() override;
  void OnKeyBack() override;
};

}  // namespace game
