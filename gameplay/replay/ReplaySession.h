#pragma once
// The session as a replayed run must see it: the first-game rule and the free revives as they were
// when the run was played (a run watched later comes after it, when the player has played more and
// may have used the revive), and, for a run that is watched rather than played again, no diamonds
// or revives taken. Everything else goes to the real session services.
#include "session/services/PlaySessionServices.h"

namespace game {

class ReplaySession : public PlaySessionServices {
 public:
  // charges: a replay played again as a run of its own (--replay) pays as the run paid; a watched
  // one does not.
  ReplaySession(PlaySessionServices& real, bool firstTime, int freeRevives, bool charges)
      : real_(real), firstTime_(firstTime), freeRevives_(freeRevives), charges_(charges) {}

  SessionGameData* Session() override { return real_.Session(); }
  bool IsFirstTime() const override { return firstTime_; }
  bool CanUseFreeRevive() const override { return freeRevives_ > 0; }
  void MinusDiamond(int diamonds) override {
    if (charges_) real_.MinusDiamond(diamonds);
  }
  void MinusFreeRevive(int revives) override {
    freeRevives_ -= revives;
    if (charges_) real_.MinusFreeRevive(revives);
  }
  const TextAsset* TryGetEmbedData(const std::string& fileName) override {
    return real_.TryGetEmbedData(fileName);
  }
  void FinishGame() override { real_.FinishGame(); }
  void GoHome() override { real_.GoHome(); }
  void RestartGame() override { real_.RestartGame(); }

  PlaySessionServices& real() { return real_; }

 private:
  PlaySessionServices& real_;
  const bool firstTime_;
  int freeRevives_;
  const bool charges_;
};

}  // namespace game
