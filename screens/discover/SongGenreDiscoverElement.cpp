/*
 * Copies a genre into the card and, on a tap, raises a static event shared by the genre cards, so
 * one subscription hears them all. Init leaves _order alone; the code that fills the card sets it.
 */
#include "screens/discover/SongGenreDiscoverElement.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/discover/TextCase.h"

namespace game {

engine::Event<const SongGenreInfo&, int> SongGenreDiscoverElement::OnSongGenreElementClick;

void SongGenreDiscoverElement::Init(const IDataDiscover& data) {
  const auto* genre = std::get_if<SongGenreInfo>(&data);
  if (!genre) return;
  _genreInfo = *genre;
  gameObject()->SetName("Genre " + genre->genreName);  // scripted clicks name the card by genre
  if (coverImg) coverImg->sprite = genre->genreSprite;
  if (genreUIText) genreUIText->SetText(TextCase::Upper(genre->genreName));
}

void SongGenreDiscoverElement::OnElementClick() {
  OnSongGenreElementClick.Invoke(_genreInfo, _order);
}

}  // namespace game
