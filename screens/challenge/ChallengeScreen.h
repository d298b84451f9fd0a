#pragma once
// The screen "Challenge": today's challenge as the score server lists it. While the list is on
// its way (or when it never comes) only the loading indicator shows; once it has come, the list,
// this device's own line when the list holds its entry, and the button that opens
// "PopUpChallenge" for the challenge song.
#include <optional>
#include <string>

#include "platform/ui/ScreenBase.h"
#include "session/online/ChallengeModels.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class ChallengeMe;
class ChallengeScrollView;

class ChallengeScreen : public engine::ScreenBase {
 public:
  std::string urlGet = "challengelist";
  int songID = -1;  // until a list has come
  std::optional<ChallengeData> data;

  ChallengeScrollView* listView = nullptr;
  ChallengeMe* me = nullptr;
  engine::GameObject* loading = nullptr;
  engine::GameObject* challengeButton = nullptr;

  // The list's text from the server; nothing when it is empty or not a challenge list.
  void ApplyData(const std::optional<std::string>& json);
  // The challenge button: the popup for the challenge song, when the catalogue has it.
  void PlaySongChallenge();
  void GoHome();

  void OnEnable() override;
  void OnKeyBack() override;

 private:
  void WriteReport() const;
};

}  // namespace game
