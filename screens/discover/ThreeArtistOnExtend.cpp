/*
 * Gets an artist row from the list and fills its cards, passing the same order to each shown one.
 */
#include "screens/discover/ThreeArtistOnExtend.h"

#include "platform/core/GameObject.h"
#include "screens/discover/ArtistByDayElement.h"

namespace game {

ThreeArtistOnExtend* ThreeArtistOnExtend::Dequeue(engine::RecyclingListView& list,
                                                  const Template& rowTemplate) {
  // The cast relies on the cells stored under kReuseId all being of this type.
  return static_cast<ThreeArtistOnExtend*>(
      list.DequeueCell(kReuseId, [&rowTemplate](engine::Transform* parent) {
        return static_cast<engine::RecyclingListCell*>(rowTemplate(parent));
      }));
}

void ThreeArtistOnExtend::Fill(const std::vector<ArtistInfo>& artists, int order) {
  for (std::size_t i = 0; i < artistElements.size(); ++i) {
    ArtistByDayElement* element = artistElements[i];
    const bool shown = i < artists.size();
    // Switched both ways, because a reused row may have hidden this card last time.
    element->gameObject()->SetActive(shown);
    if (!shown) continue;
    element->Init(artists[i]);
    element->_order = order;
  }
}

}  // namespace game
