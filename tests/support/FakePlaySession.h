#pragma once
// A session for play-scene tests and benchmarks: its own session record, the first-game and
// free-revive answers the test sets, no player record to pay from and no built-in song files; it
// counts the runs finished, the trips home and the restarts.
#include <string>

#include "data/records/SessionGameData.h"
#include "session/services/PlaySessionServices.h"

namespace testsupport {

struct FakePlaySession : game::PlaySessionServices {
  game::SessionGameData data;
  bool firstTime = false;
  bool freeRevive = false;
  int finished = 0;
  int wentHome = 0;
  int restarted = 0;

  game::SessionGameData* Session() override { return &data; }
  bool IsFirstTime() const override { return firstTime; }
  bool CanUseFreeRevive() const override { return freeRevive; }
  void MinusDiamond(int) override {}
  void MinusFreeRevive(int) override {}
  const game::TextAsset* TryGetEmbedData(const std::string&) override { return nullptr; }
  void FinishGame() override { ++finished; }
  void GoHome() override { ++wentHome; }
  void RestartGame() override { ++restarted; }
};

}  // namespace testsupport
