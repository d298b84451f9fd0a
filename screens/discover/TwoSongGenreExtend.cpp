/*
 * Gets a genre row from the list and fills its cards; artists are handled the same way in
 * ThreeArtistOnExtend.
 */
#include "screens/discover/TwoSongGenreExtend.h"

#include "platform/core/GameObject.h"
#include "screens/discover/SongGenreDiscoverElement.h"

namespace game {

TwoSongGenreExtend* TwoSongGenreExtend::Dequeue(engine::RecyclingListView& list,
                                                const Template& rowTemplate) {
  // The downcast holds as long as kReuseId is used for this row type alone.
  return static_cast<TwoSongGenreExtend*>(
      list.DequeueCell(kReuseId, [&rowTemplate](engine::Transform* parent) {
        return static_cast<engine::RecyclingListCell*>(rowTemplate(parent));
      }));
}

void TwoSongGenreExtend::Fill(const std::vector<SongGenreInfo>& genres, int order) {
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    SongGenreDiscoverElement* element = _elements[i];
    const bool shown = i < genres.size();
    element->gameObject()->SetActive(shown);
    if (!shown) continue;
    element->Init(genres[i]);
    // Every shown card of the row gets the same order, which its click event then carries.
    element->_order = order;
  }
}

}  // namespace game
