/*
 * Collects a name and message for a challenge run: SetData keeps the song id, and a tap hands the
 * texts to APIClient before it starts the run.
 */
#include "screens/challenge/ChallengePopUp.h"

#include "platform/ui/InputField.h"
#include "platform/ui/ScreenManager.h"
#include "session/online/APIClient.h"
#include "session/services/GameServices.h"

namespace game {

void ChallengePopUp::SetData(const std::any& data) {
  engine::ScreenBase::SetData(data);
  // Data that holds no int, such as an empty any, leaves songId as it was.
  if (const int* song = std::any_cast<int>(&data)) OnSet(*song);
}

void ChallengePopUp::OnSet(int data) {
  songId = data;
}

void ChallengePopUp::OnChallengeTap() {
  const std::string name = i_name && !i_name->text().empty() ? i_name->text() : APIClient::kAnonymousName;
  const std::string message = i_dec && !i_dec->text().empty() ? i_dec->text() : APIClient::kDefaultMessage;
  if (APIClient* client = APIClient::Instance()) client->SetClientData(name, message);
  if (GameServices* services = GameServices::instance) services->PlayChallengeMode(songId);
}

void ChallengePopUp::Close() {
  engine::ScreenManager::CloseTop();
}

}  // namespace game
