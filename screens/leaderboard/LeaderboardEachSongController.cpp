/*
 * Start hides the list, takes the song out of the screen's opening data and asks for its board.
 * The reply arrives later in ApplyData, which swaps the loading indicator for the list and hands
 * over the rows. Each pointer wired by the layout is checked before use, so a screen built without
 * some of them still runs.
 */
#include "screens/leaderboard/LeaderboardEachSongController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/RunReport.h"
#include "platform/ui/Text.h"
#include "player/CloudModels.h"
#include "player/LocalParserInitialize.h"
#include "screens/leaderboard/LeaderboardScrollView.h"
#include "screens/leaderboard/ProfileRows.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

void LeaderboardEachSongController::OnEnable() {
  engine::ScreenBase::OnEnable();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ShowMenu();
}

void LeaderboardEachSongController::Start() {
  if (list) list->gameObject()->SetActive(false);
  // The pointer form of any_cast gives null, not an exception, when the screen was opened without
  // a SongDataModel; OnSet then returns and nothing is fetched.
  OnSet(std::any_cast<SongDataModel>(&data()));
}

void LeaderboardEachSongController::OnSet(const SongDataModel* shown) {
  if (!shown) return;
  song = *shown;
  if (songNameTxt) songNameTxt->SetText(shown->songName.value_or(""));
  // The reply may come after the screen is gone, so the callback holds a Ref and asks it for the
  // screen instead of capturing this.
  engine::Ref<LeaderboardEachSongController> self(this);
  LocalParserInitialize::GetTopEachSongLeaderBoard(shown->id, [self](const CloudEachSongLeaderboard* board) {
    if (LeaderboardEachSongController* screen = self.Get()) screen->ApplyData(board);
  });
}

void LeaderboardEachSongController::ApplyData(const CloudEachSongLeaderboard* data) {
  if (!data) return;
  if (loading) loading->SetActive(false);
  if (list) list->gameObject()->SetActive(true);
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  // Ranks come from the order of the reply: entry 0 is reported as rank 1.
  for (std::size_t i = 0; i < data->data.size(); ++i)
    rows.push_back({{"rank", i + 1}, {"name", data->data[i].facebook_name}, {"score", data->data[i].score}});
  engine::RunReport::Append(
      "leaderboards",
      {{"screen", SceneConstant::LeaderboardEachSong}, {"song_id", song ? song->id : 0}, {"rows", rows}});
  // ProfileRows copies the entries, so the list does not depend on the reply staying alive.
  if (list) list->ReloadData(std::make_shared<ProfileRows<EachSongPlayerModel>>(data->data));
}

void LeaderboardEachSongController::GoBack() {
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ChangeScreen(SceneConstant::Songlist, false);
}

void LeaderboardEachSongController::OnKeyBack() {
  engine::ScreenBase::OnKeyBack();
  GoBack();
}

}  // namespace game
