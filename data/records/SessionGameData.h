#pragma once
// The run being played, or the one played last: its song, score, stars, tiles, diamonds and
// continues. One object, owned by the session services and reset field by field with Clear.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "data/records/GameMode.h"
#include "data/records/PracticeChoice.h"
#include "data/records/SongDataModel.h"

namespace game {

class SessionGameData {
 public:
  std::shared_ptr<SongDataModel> song;
  std::int32_t score = 0;
  std::int32_t star = 0;  // 1 to 3 stars; 4 to 6: three stars and 1 to 3 crowns
  std::int32_t totalTile = 0;
  std::int32_t totalNote = 0;
  std::int32_t diamondCollected = 0;
  std::int32_t expCollected = 0;
  GameMode gameMode = GameMode::Normal;
  std::string placement;
  float playTime = 0.0f;  // seconds
  std::int32_t continueCount = 0;
  std::int32_t perfectStreak = 0;
  std::optional<PracticeChoice> practice;  // set: a practice run (no best, no diamonds)

  // Every hundredth tile of a finished run is worth a diamond, and every tile one experience point.
  static constexpr std::int32_t kTilesPerDiamond = 100;

  // Resets the run's figures, song, placement and practice choice; gameMode and totalNote are kept.
  void Clear();
  // What a finished run earns from its tiles, added to the run's own diamonds and experience.
  void AddTileRewards();
  // The run as run reports show it: song id (0 without a song), placement, mode and figures.
  nlohmann::ordered_json ToJson() const;
};

}  // namespace game
