#pragma once
// A list row of up to three artist cards; cards without an artist are hidden.
#include <functional>
#include <vector>

#include "platform/ui/RecyclingListView.h"
#include "songs/catalogue/ArtistInfo.h"

namespace game {

class ArtistByDayElement;

class ThreeArtistOnExtend : public engine::RecyclingListCell {
 public:
  static constexpr const char* kReuseId = "ThreeArtistOnExtend";
  static constexpr float kHeight = 416.05f;

  std::vector<ArtistByDayElement*> artistElements;

  using Template = std::function<ThreeArtistOnExtend*(engine::Transform* parent)>;
  // A row of `list` to reuse, else a new one made from `rowTemplate`.
  static ThreeArtistOnExtend* Dequeue(engine::RecyclingListView& list, const Template& rowTemplate);

  // Shows `artists` (at most three) with clicks carrying `order`.
  void Fill(const std::vector<ArtistInfo>& artists, int order);
};

}  // namespace game
