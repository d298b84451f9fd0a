/*
 * Requests the challenge list and shows it when it arrives. OnEnable puts the screen in its
 * loading state and sends the request; the reply reaches ApplyData, which stores the parsed list,
 * fills the scroll view, looks for this device's entry and reports what is shown. The songID taken
 * from that list is what the challenge button later passes to the popup.
 */
#include "screens/challenge/ChallengeScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/RunReport.h"
#include "platform/ui/Text.h"
#include "screens/challenge/ChallengeMe.h"
#include "screens/challenge/ChallengeScrollView.h"
#include "session/online/APIClient.h"
#include "session/services/GameServices.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

void ChallengeScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ShowMenu();
  // What a list would fill is hidden before the request, so a second visit does not show old rows
  // while it waits.
  if (listView) listView->gameObject()->SetActive(false);
  if (challengeButton) challengeButton->SetActive(false);
  if (me) me->gameObject()->SetActive(false);
  if (loading) loading->SetActive(true);
  APIClient* client = APIClient::Instance();
  if (!client) return;
  // The screen may be left before the list comes.
  client->Get(urlGet, [screen = engine::Ref<ChallengeScreen>(this)](const std::optional<std::string>& json) {
    if (screen) screen->ApplyData(json);
  });
}

void ChallengeScreen::ApplyData(const std::optional<std::string>& json) {
  // An absent, empty or unreadable reply returns before any member changes, so the loading
  // indicator stays up.
  if (!json || json->empty()) return;
  std::string error;
  std::optional<ChallengeData> read = ReadChallengeData(*json, &error);
  if (!read) {
    engine::Log::Error("Challenge list not read: " + error);
    return;
  }
  data = std::move(read);
  if (loading) loading->SetActive(false);
  if (listView) {
    listView->gameObject()->SetActive(true);
    listView->ReloadData(data->data);
  }
  if (challengeButton) challengeButton->SetActive(true);
  songID = data->song;
  const std::string mine = APIClient::ListID();
  // The position in the list is the rank: an entry at i = 4 is shown as 5.
  for (std::size_t i = 0; i < data->data.size(); ++i) {
    const ChallengeItemModel& entry = data->data[i];
    if (entry.id != mine) continue;
    if (me) {
      me->gameObject()->SetActive(true);
      me->InitMe(static_cast<int>(i), entry.name, entry.score);
    }
    break;
  }
  WriteReport();
}

void ChallengeScreen::PlaySongChallenge() {
  const GameServices* services = GameServices::instance;
  if (!services || !services->catalogue.GetSongModelWithId(songID)) return;
  if (ScreenTransition* t = ScreenTransition::Instance()) t->OpenPopUp(SceneConstant::PopUpChallenge, songID);
}

void ChallengeScreen::GoHome() {
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ChangeScreen(SceneConstant::Songlist, false);
}

void ChallengeScreen::OnKeyBack() {
  GoHome();
}

// Reads data without testing it, so it may run only once a list is stored, as at the end of
// ApplyData.
void ChallengeScreen::WriteReport() const {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < data->data.size(); ++i) {
    const ChallengeItemModel& entry = data->data[i];
    rows.push_back({{"rank", i + 1}, {"name", entry.name}, {"sub", entry.sub}, {"score", entry.score}});
  }
  nlohmann::ordered_json shown = {{"song", songID}, {"rows", rows}, {"me", nullptr}};
  // OnEnable hides this line and ApplyData shows it on a match, so without a match "me" stays
  // null.
  if (me && me->gameObject()->activeSelf() && me->rank && me->nameAndScore)
    shown["me"] = {{"rank", me->rank->text()}, {"text", me->nameAndScore->text()}};
  engine::RunReport::Append("challenge", shown);
}

}  // namespace game
