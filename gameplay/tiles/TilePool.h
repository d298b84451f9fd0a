#pragma once
// Recycles the tiles of the playfield. Short and long tiles come from first-in-first-out queues
// filled at run start (9 of each) and grown by one when a queue runs dry; the start, wrong-tap and
// bonus tiles are single instances. Pooled tiles wait under poolTf, an inactive node, so they are
// out of sight and out of reach of touches.
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

class GamePlayThemes;
class TileData;

class TilePool : public engine::Component {
 public:
  static constexpr int kTilesPerKindAtStart = 9;
  static constexpr std::size_t kQueueRoom = 15;

  // A first-in-first-out queue of ready tiles that does not allocate while it stays within its room.
  class TileQueue {
   public:
    TileQueue() { items_.reserve(kQueueRoom); }
    void Enqueue(TileData* tile);
    TileData* Dequeue();
    bool Empty() const { return head_ == items_.size(); }
    int Count() const { return static_cast<int>(items_.size() - head_); }

   private:
    std::vector<TileData*> items_;
    std::size_t head_ = 0;
  };

  TileData* _tileShort = nullptr;  // templates of the two pooled kinds
  TileData* _tileLong = nullptr;
  engine::Transform* poolTf = nullptr;
  TileData* _tileWrong = nullptr;  // the single instances
  TileData* _tileStart = nullptr;
  TileData* _tileBonus = nullptr;
  TileQueue poolTileShort;
  TileQueue poolTileLong;

  // At every run start: takes the theme's templates and fills both queues (alternating short, long).
  void CachePoolTileForNewGame(GamePlayThemes* theme);
  TileData* GetTileShort();
  TileData* GetTileLong();
  TileData* GetTileWrong() const { return _tileWrong; }
  TileData* GetTileStart() const { return _tileStart; }
  TileData* GetTileBonus() const { return _tileBonus; }
  // Back to the short queue for a short tile, to the long queue for any other, under poolTf.
  void RecycleTile(TileData* tile);
  // A copy of the template under poolTf at local (0, 0, 0), scale 1, put into queue when given.
  TileData* CreateTile(TileData* tile, TileQueue* queue);
};

}  // namespace game
