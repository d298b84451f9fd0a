#pragma once
// A strip of artists; by itself it holds none. Its cards carry order -1, so a tap opens the
// lowest hidden full-list panel.
#include "screens/discover/DiscoverTopic.h"
#include "songs/catalogue/ArtistInfo.h"

namespace game {

class ArtistModelDiscover : public DiscoverTopic<ArtistInfo> {
 public:
  static constexpr int kStripOrder = -1;

  void Init() override;
  std::optional<std::vector<ArtistInfo>> GetData(int count) override;
};

}  // namespace game
