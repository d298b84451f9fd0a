#pragma once
// A list row of up to two genre cards; cards without a genre are hidden.
#include <functional>
#include <vector>

#include "platform/ui/RecyclingListView.h"
#include "songs/catalogue/SongGenreAssetData.h"

namespace game {

class SongGenreDiscoverElement;

class TwoSongGenreExtend : public engine::RecyclingListCell {
 public:
  static constexpr const char* kReuseId = "TwoSongGenreExtend";
  static constexpr float kHeight = 231.74f;

  std::vector<SongGenreDiscoverElement*> _elements;

  using Template = std::function<TwoSongGenreExtend*(engine::Transform* parent)>;
  // A row of `list` to reuse, else a new one made from `rowTemplate`.
  static TwoSongGenreExtend* Dequeue(engine::RecyclingListView& list, const Template& rowTemplate);

  // Shows `genres` (at most two) with clicks carrying `order`.
  void Fill(const std::vector<SongGenreInfo>& genres, int order);
};

}  // namespace game
