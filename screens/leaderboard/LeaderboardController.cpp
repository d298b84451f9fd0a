/*
 * Runs the leaderboard screen with its global and friends lists. Start requests both sets of data,
 * and each answer fills its own list and hides the loading indicator. OnToggleClick alone decides
 * which list is visible, and is called again after each answer because the global list stays
 * hidden until its data has come.
 */
#include "screens/leaderboard/LeaderboardController.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "player/CloudModels.h"
#include "player/FacebookManager.h"
#include "player/LocalParserInitialize.h"
#include "player/UserDataHelper.h"
#include "screens/leaderboard/LeaderboardScrollView.h"
#include "screens/leaderboard/ProfileRows.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

void LeaderboardController::OnEnable() {
  engine::ScreenBase::OnEnable();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ShowMenu();
}

void LeaderboardController::Start() {
  // Set before the requests, since their answers find the screen through Shown().
  shown_ = this;
  if (globalList) globalList->gameObject()->SetActive(false);
  OnToggleClick();
  LocalParserInitialize::GetTopLeaderBoard([](const CloudLeaderboard* board) {
    // Asks for the screen when the answer comes instead of capturing `this`, and drops the answer
    // if there is none.
    if (LeaderboardController* screen = Shown()) screen->ApplyData(board);
  });
  if (FacebookManager* facebook = FacebookManager::Instance())
    facebook->GetListFriendInfo([](const FBProfileFriends* friends) {
      if (LeaderboardController* screen = Shown()) screen->ApplyFriendsData(friends);
    });
}

// Null data changes nothing, so the loading indicator stays as it is.
void LeaderboardController::ApplyData(const CloudLeaderboard* data) {
  if (!data) return;
  if (indexMeText) indexMeText->SetText(fmt::format("{}", data->index_me));
  const UserDataHelper* helper = UserDataHelper::instance;
  if (nameText)
    nameText->SetText(helper && helper->user_data ? helper->user_data->profile.facebook_name : "");
  if (loading) loading->SetActive(false);
  // Sorts a copy, leaving the caller's board in its order.
  std::vector<GlobalPlayerModel> entries = data->data;
  // Most crowns first; the stable sort keeps equal players in the order received. Crowns 5, 9, 5
  // become 9, then the first 5, then the second.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.total_crown > b.total_crown; });
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  // Ranks count from 1 after the sort, matching the m_index + 1 that a row shows.
  for (std::size_t i = 0; i < entries.size(); ++i)
    rows.push_back({{"rank", i + 1}, {"name", entries[i].facebook_name}, {"crowns", entries[i].total_crown}});
  engine::RunReport::Append(
      "leaderboards", {{"screen", SceneConstant::Leaderboard}, {"index_me", data->index_me}, {"rows", rows}});
  // Must precede OnToggleClick, which keeps the global list hidden while this is false.
  globalLoaded_ = true;
  OnToggleClick();
  if (globalList) globalList->ReloadData(std::make_shared<ProfileRows<GlobalPlayerModel>>(entries));
}

void LeaderboardController::ApplyFriendsData(const FBProfileFriends* data) {
  if (!data) return;
  if (loading) loading->SetActive(false);
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  // Friends keep the order received; no sort is applied.
  for (int i = 0; i < data->Count(); ++i)
    rows.push_back({{"rank", i + 1}, {"name", data->GetModelAt(i)->name}});
  engine::RunReport::Append("leaderboards",
                            {{"screen", SceneConstant::Leaderboard}, {"list", "friends"}, {"rows", rows}});
  OnToggleClick();
  // The list gets its own copy, so it does not depend on `data` after this call.
  if (friendList) friendList->ReloadData(std::make_shared<FBProfileFriends>(*data));
}

// A missing toggle counts as off, which hides its list.
void LeaderboardController::OnToggleClick() {
  const bool friends = friendBtn && friendBtn->isOn();
  if (friendList) friendList->gameObject()->SetActive(friends);
  if (globalList) globalList->gameObject()->SetActive(globalLoaded_ && globalBtn && globalBtn->isOn());
}

void LeaderboardController::OnKeyBack() {
  engine::ScreenBase::OnKeyBack();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ChangeScreen(SceneConstant::Songlist, false);
}

}  // namespace game
