/*
 * Resets the run's record, adds what its tiles earn, and writes it as JSON for reports. The
 * figures are plain fields that other code fills in during the run.
 */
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
  practice.reset();
}

// Adds to the totals on each call, so it belongs once at a run's end. Whole division drops the
// rest: 250 tiles give 2 diamonds and 250 experience.
void SessionGameData::AddTileRewards() {
  diamondCollected += totalTile / kTilesPerDiamond;
  expCollected += totalTile;
}

nlohmann::ordered_json SessionGameData::ToJson() const {
  nlohmann::ordered_json out = {{"songId", song ? song->id : 0},
                                {"placement", placement},
                                {"gameMode", static_cast<int>(gameMode)},
                                {"score", score},
                                {"star", star},
                                {"totalTile", totalTile},
                                {"perfectStreak", perfectStreak},
                                {"diamondCollected", diamondCollected},
                                {"expCollected", expCollected},
                                {"playTime", playTime},
                                {"continueCount", continueCount}};
  // The member exists only for a practice run; its absence marks an ordinary one.
  if (practice) out["practice"] = practice->ToJson();
  return out;
}

}  // namespace game
