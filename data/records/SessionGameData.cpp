#include "data/records/SessionGameData.h"

namespace game {

void SessionGameData::Clear() {
  song.reset();
  totalTile = 0;
  score = 0;
  star = 0;
  diamondCollected = 0;
  expCollected = 0;
  playTime = 0.0f;
  continueCount = 0;
  perfectStreak = 0;
  placement.clear();
}

}  // namespace game
