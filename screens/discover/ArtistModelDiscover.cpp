/*
 * Runs the shared strip set-up first, then walks instanceElm to give its artist cards the strip's
 * order; other elements are skipped.
 */
#include "screens/discover/ArtistModelDiscover.h"

#include "screens/discover/ArtistByDayElement.h"

namespace game {

void ArtistModelDiscover::Init() {
  DiscoverTopic<ArtistInfo>::Init();
  for (DiscoverElement* element : instanceElm)
    if (auto* artist = dynamic_cast<ArtistByDayElement*>(element)) artist->_order = kStripOrder;
}

std::optional<std::vector<ArtistInfo>> ArtistModelDiscover::GetData(int) {
  return std::nullopt;
}

}  // namespace game
