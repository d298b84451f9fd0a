#include "gameplay/pause/PauseMenu.h"

#include <string>

#include "gameplay/BackingTrackControl.h"
#include "gameplay/GamePlayCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "session/services/PlaySessionServices.h"

namespace game {
namespace {

void Report(const char* action) {
  engine::RunReport::Append("pause", {{"t", engine::Time::time}, {"action", action}});
}

}  // namespace

bool PauseMenu::Pause() {
  if (paused_ || !gamePlayCtrl) return false;
  GameState state = gamePlayCtrl->gameState;
  if (countIn_.Running()) {
    // Paused again during the count-in: the run had not moved yet.
    StopRoutine(countIn_);
    if (countText) countText->gameObject()->SetActive(false);
    state = stateBefore_;
  } else if (state == GameState::Pause || state == GameState::End) {
    return false;  // stopped by a miss or over: the continue screen or the result has the say
  }
  stateBefore_ = state;
  paused_ = true;
  gamePlayCtrl->Pause();
  if (card) card->SetActive(true);
  if (button) button->SetActive(false);
  Report("pause");
  return true;
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  if (card) card->SetActive(false);
  if (button) button->SetActive(true);
  Report("resume");
  if (stateBefore_ != GameState::Playing) {
    // Nothing was moving (the start tile or a continue's tile waits for a tap): no count-in.
    gamePlayCtrl->gameState = stateBefore_;
    return;
  }
  countIn_ = StartRoutine(CountIn());
}

engine::Routine PauseMenu::CountIn() {
  for (int n = kCountIn; n > 0; --n) {
    if (countText) {
      countText->SetText(std::to_string(n));
      countText->gameObject()->SetActive(true);
    }
    co_await engine::Seconds(kCountStepSeconds);
  }
  if (countText) countText->gameObject()->SetActive(false);
  if (BackingTrackControl* track = gamePlayCtrl->audioPlayer; track && track->HasClip()) {
    track->Seek(track->CurrentTime());  // Play starts from the last seek: the paused position
    track->Play();
  }
  gamePlayCtrl->gameState = GameState::Playing;
  Report("playing");
}

void PauseMenu::Restart() {
  if (!paused_) return;
  Report("restart");
  if (PlaySessionServices* services = PlaySessionServices::current) services->RestartGame();
}

void PauseMenu::Home() {
  if (!paused_) return;
  Report("home");
  if (PlaySessionServices* services = PlaySessionServices::current) services->GoHome();
}

void PauseMenu::OnBack() {
  if (paused_)
    Resume();
  else
    Pause();
}

void PauseMenu::OnApplicationPause(bool paused) {
  if (paused) Pause();  // coming back leaves the card up: the player resumes when ready
}

}  // namespace game
