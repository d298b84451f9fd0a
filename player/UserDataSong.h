#pragma once
// The best result of one finished song in the player record.
#include <cstdint>

namespace game {

struct UserDataSong {
  int id = 0;                       // the song's catalogue id
  int score = 0;                    // best score
  int star = 0;                     // stars of the best run; 4 to 6 are three stars plus 1 to 3 crowns
  int total_tile = 0;               // tiles of the best run
  std::int64_t lastTimePlayed = 0;  // latest finish, 100 ns ticks since 0001-01-01 00:00 UTC
  // The timing of the best run's taps; 0 taps: not measured (a record from before they were kept).
  int hit_taps = 0;
  float hit_mean_ms = 0.0f;    // negative: early on average
  float hit_spread_ms = 0.0f;  // standard deviation

  bool operator==(const UserDataSong&) const = default;
};

}  // namespace game
