#pragma once
// An artist card: the name and the artist's cover. A tap raises OnArtistElementClick with the
// artist and the card's order (-1 in a strip, the panel's priority inside a panel), and the
// screen opens the artist's songs in the next full-list panel above that order.
#include <string>

#include "platform/core/Event.h"
#include "screens/discover/DiscoverElement.h"
#include "songs/catalogue/ArtistInfo.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class ScrollText;

class ArtistByDayElement : public DiscoverElement {
 public:
  static constexpr int kRequestIds = 999999;  // cover requests are told apart by an id in 0..999998

  static engine::Event<const ArtistInfo&, int> OnArtistElementClick;

  ScrollText* uiArtist = nullptr;
  engine::Image* coverImg = nullptr;
  ArtistInfo _artistInfo;
  int _order = 0;

  void Init(const IDataDiscover& data) override;
  void OnElementClick() override;

 private:
  std::string coverRequest_;  // the id of the cover request this card waits for
};

}  // namespace game
