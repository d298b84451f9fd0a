#pragma once
// A genre card: the genre's picture and its name in capitals. A tap raises OnSongGenreElementClick
// with the genre and the card's order, and the screen opens the genre's songs.
#include "platform/core/Event.h"
#include "screens/discover/DiscoverElement.h"
#include "songs/catalogue/SongGenreAssetData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SongGenreDiscoverElement : public DiscoverElement {
 public:
  static engine::Event<const SongGenreInfo&, int> OnSongGenreElementClick;

  engine::Image* coverImg = nullptr;
  engine::Text* genreUIText = nullptr;
  SongGenreInfo _genreInfo;
  int _order = 0;

  void Init(const IDataDiscover& data) override;
  void OnElementClick() override;
};

}  // namespace game
