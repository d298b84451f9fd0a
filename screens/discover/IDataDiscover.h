#pragma once
// What the discover screen lists: a catalogue song, an artist, a genre, or a search row of artists.
// Songs are pointers into the catalogue, whose records never move once it is read.
#include <variant>

#include "data/records/SongDataModel.h"
#include "screens/discover/ThreeArtistInfo.h"
#include "songs/catalogue/ArtistInfo.h"
#include "songs/catalogue/SongGenreAssetData.h"

namespace game {

using IDataDiscover = std::variant<const SongDataModel*, ArtistInfo, SongGenreInfo, ThreeArtistInfo>;

}  // namespace game
