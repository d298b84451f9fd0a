/*
 * Hands out tiles by copying theme templates ahead of time and reusing them.
 * CachePoolTileForNewGame has to run before the getters, since they copy from the templates it
 * stores. A tile then leaves through GetTileShort or GetTileLong and comes back through
 * RecycleTile, which picks the queue by the tile's type.
 */
#include "gameplay/tiles/TilePool.h"

#include "gameplay/themes/GamePlayThemes.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TileLong.h"
#include "gameplay/tiles/TileShort.h"
#include "gameplay/tiles/TileStart.h"
#include "gameplay/tiles/TileWrong.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

void TilePool::TileQueue::Enqueue(TileData* tile) {
  // Reuse the consumed front before the vector would have to grow.
  if (head_ > 0 && items_.size() == items_.capacity()) {
    // With a capacity of 15 and 6 tiles consumed, the 9 still waiting move to the front and the
    // next push needs no allocation.
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  items_.push_back(tile);
}

TileData* TilePool::TileQueue::Dequeue() {
  // The queue must not be empty; both getters check that before calling.
  TileData* tile = items_[head_++];
  if (head_ == items_.size()) {
    items_.clear();
    head_ = 0;
  }
  return tile;
}

void TilePool::CachePoolTileForNewGame(GamePlayThemes* theme) {
  if (theme) {
    // A kind the theme lacks keeps its previous template. Short and long templates are stored for
    // later copying, while the other two kinds are copied right here.
    if (TileData* t = theme->GetTileData<TileShort>()) _tileShort = t;
    if (TileData* t = theme->GetTileData<TileLong>()) _tileLong = t;
    if (TileData* t = theme->GetTileData<TileWrong>()) _tileWrong = CreateTile(t, nullptr);
    if (TileData* t = theme->GetTileData<TileStart>()) _tileStart = CreateTile(t, nullptr);
  }
  if (!_tileShort || !_tileLong) {
    engine::Log::Error("TilePool: no short or long tile template");
    return;
  }
  for (int i = 0; i < kTilesPerKindAtStart; ++i) {
    CreateTile(_tileShort, &poolTileShort);
    CreateTile(_tileLong, &poolTileLong);
  }
}

TileData* TilePool::GetTileShort() {
  if (poolTileShort.Empty()) CreateTile(_tileShort, &poolTileShort);
  // Still empty means the copy failed, so the caller must be ready for null.
  return poolTileShort.Empty() ? nullptr : poolTileShort.Dequeue();
}

TileData* TilePool::GetTileLong() {
  if (poolTileLong.Empty()) CreateTile(_tileLong, &poolTileLong);
  return poolTileLong.Empty() ? nullptr : poolTileLong.Dequeue();
}

void TilePool::RecycleTile(TileData* tile) {
  (dynamic_cast<TileShort*>(tile) ? poolTileShort : poolTileLong).Enqueue(tile);
  tile->transform().SetParent(poolTf, false);
  tile->transform().localPosition = engine::Vector3::Zero();
}

TileData* TilePool::CreateTile(TileData* tile, TileQueue* queue) {
  if (!tile) return nullptr;
  TileData* copy = tile->Instantiate(poolTf);
  if (!copy) {
    engine::Log::Error("TilePool: the template " + tile->gameObject()->name() + " cannot be copied");
    return nullptr;
  }
  copy->transform().localPosition = engine::Vector3::Zero();
  copy->transform().localScale = engine::Vector3::One();
  if (queue) queue->Enqueue(copy);
  return copy;
}

}  // namespace game
