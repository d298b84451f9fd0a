#pragma once
// A strip of catalogue songs; by itself it holds the first catalogue song only.
#include "data/records/SongDataModel.h"
#include "screens/discover/DiscoverTopic.h"

namespace game {

class SongModelDiscoverTopic : public DiscoverTopic<const SongDataModel*> {
 public:
  std::optional<std::vector<const SongDataModel*>> GetData(int count) override;
};

}  // namespace game
