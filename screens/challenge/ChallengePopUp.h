#pragma once
// The popup screen "PopUpChallenge": the player's name and message for the challenge list, then
// the challenge run of the song it was opened with (its data: the song id).
#include <any>

#include "platform/ui/ScreenBase.h"

namespace engine {
class InputField;
}  // namespace engine

namespace game {

class ChallengePopUp : public engine::ScreenBase {
 public:
  static constexpr int kNameLimit = 24;     // characters; a row shows about this many
  static constexpr int kMessageLimit = 60;  // two lines of the row's message

  int songId = 1;
  engine::InputField* i_name = nullptr;
  engine::InputField* i_dec = nullptr;

  void OnSet(int data);
  // Empty fields give "Anonymous" and "Let's play...".
  void OnChallengeTap();
  void Close();

  void SetData(const std::any& data) override;
};

}  // namespace game
