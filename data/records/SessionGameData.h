#pragma once
// The run being played, or the one played last: its song, score, stars, tiles, diamonds and
// continues. One object, owned by the session services and reset field by field with Clear.
#include <cstdint>
#include <memory>
#include <string>

#include "data/records/GameMode.h"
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

  // Resets the run's figures, song and placement; gameMode and totalNote are kept.
  void Clear();
};

}  // namespace game
