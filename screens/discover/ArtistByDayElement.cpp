/*
 * Shows an artist's name at once and the cover when it arrives, and passes taps on through a
 * static event. Init may run again on the same card, so coverRequest_ ties an answer to the latest
 * fill.
 */
#include "screens/discover/ArtistByDayElement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RandomSource.h"
#include "platform/ui/Image.h"
#include "screens/songlist/ScrollText.h"
#include "songs/covers/CResources.h"

namespace game {

engine::Event<const ArtistInfo&, int> ArtistByDayElement::OnArtistElementClick;

void ArtistByDayElement::Init(const IDataDiscover& data) {
  const auto* artist = std::get_if<ArtistInfo>(&data);
  if (!artist) return;
  _artistInfo = *artist;
  gameObject()->SetName("Artist " + artist->artistName);  // scripted clicks name the card by artist
  if (uiArtist) uiArtist->SetText(artist->artistName);
  CResources* covers = CResources::Instance();
  if (!covers || !coverImg) return;
  // Stays in place if the answer brings no picture, and replaces the cover of the artist shown
  // before.
  coverImg->sprite = covers->defaultCover;
  // A new id makes answers to this card's earlier requests fail the comparison below.
  coverRequest_ = std::to_string(engine::RandomSource::Range(0, kRequestIds));
  // The answer may come after the card is gone; the Ref then tests false, where a captured `this`
  // would dangle.
  engine::Ref<ArtistByDayElement> self(this);
  covers->LoadCoverSprite(coverRequest_, artist->artistName, "",
                          [self](const std::string& answered, CResources::Picture cover) {
                            // A card filled again since waits for another answer.
                            if (!self || answered != self->coverRequest_ || !cover) return;
                            self->coverImg->sprite = std::move(cover);
                          });
}

void ArtistByDayElement::OnElementClick() {
  engine::Log::Info("Artist Show :: " + _artistInfo.artistName);
  OnArtistElementClick.Invoke(_artistInfo, _order);
}

}  // namespace game
