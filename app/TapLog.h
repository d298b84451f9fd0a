#pragma once
// The taps and misses of a run in the run report, for listening and timing checks: "taps" gets one
// entry per accepted tap (the start tile aside), "misses" one per miss, each with its game time, the
// tile's note index and lane, its distance from the music line in world units as the perfect rule
// measures it ("offset": the middle of the tile's first tile height against the line) and "lateMs",
// the signed time from the moment the tile's note reached the music line (negative: early), and
// whether the tap was perfect.
#include <nlohmann/json.hpp>

#include "platform/core/Event.h"

namespace game {
class TileData;
}  // namespace game

namespace app {

class TapLog {
 public:
  // Starts listening to the play scene; the log lasts as long as this object.
  void Start();
  // Gives the report empty lists when the run had no tap or no miss.
  void WriteReport() const;

 private:
  void OnTapped(game::TileData* tile);
  void OnMissed();
  static void DescribeTile(const game::TileData& tile, nlohmann::ordered_json& entry);

  engine::Subscription tapped_, missed_;
};

}  // namespace app
