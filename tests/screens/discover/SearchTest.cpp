#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/discover/DiscoverSearch.h"
#include "screens/discover/TextCase.h"
#include "tests/screens/discover/DiscoverFixture.h"

namespace game {
namespace {

TEST(TextCase, UpperCasesEachCodePointAndKeepsAccentsAndBadBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"für elise", "FÜR ELISE"},
      {"Tình", "TÌNH"},
      {"straße", "STRAßE"},  // one code point to one: no "SS"
      {"Ωμέγα", "ΩΜΈΓΑ"},
      {"a\xff"
       "b",
       "A\xff"
       "B"},                     // a stray byte stays
      {"\xe1\x80", "\xe1\x80"},  // so does a cut sequence
      {"🎹 piano", "🎹 PIANO"},
  };
  for (const auto& [text, upper] : cases) EXPECT_EQ(TextCase::Upper(text), upper) << text;
}

class SearchTest : public DiscoverFixture {
 protected:
  // The result as text: "A:x,y" for a row of artists, "S:title" for a song.
  std::vector<std::string> Find(const std::string& text) {
    std::vector<std::string> shown;
    for (const IDataDiscover& row : search.Find(services->catalogue, text)) {
      if (const auto* artists = std::get_if<ThreeArtistInfo>(&row)) {
        std::string line = "A:";
        for (const ArtistInfo& a : artists->artists) line += (line.size() > 2 ? "," : "") + a.artistName;
        shown.push_back(line);
      } else if (const auto* song = std::get_if<const SongDataModel*>(&row)) {
        shown.push_back("S:" + (*song)->songName.value_or(""));
      }
    }
    return shown;
  }
  DiscoverSearch search;
};

TEST_F(SearchTest, ArtistRowsOfThreeThenSongsByNameInCatalogueOrderIgnoringLetterCaseOnly) {
  Catalogue({{1, "Für Elise", "Beethoven"},
             {2, "FÜR ELISE (slow)", "Bebe"},
             {3, "Jingle Bells", "Pierpont"},
             {4, "Tình ca", "Phạm Duy"},
             {5, "Flight of the Bumblebee", "Rimsky-Korsakov"},
             {6, "Berceuse", "Albéniz"},
             {7, "Ode", "Berlioz"},
             {8, "Nocturne", "Bellini"},
             {9, "Etude", "Benda"},
             {10, "Salut", "Bernstein"},
             {11, "Valse", "Robert"}});
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      // Seven artists hold "be" (Albéniz holds "bé"): rows of 3, 3 and 1, then the songs whose titles hold
      // it.
      {"be",
       {"A:Beethoven,Bebe,Berlioz", "A:Bellini,Benda,Bernstein", "A:Robert", "S:Jingle Bells",
        "S:Flight of the Bumblebee", "S:Berceuse"}},
      {"für", {"S:Für Elise", "S:FÜR ELISE (slow)"}},
      {"fur", {}},  // accents count
      {"TÌNH", {"S:Tình ca"}},
      {"tinh", {}},
      {"pierpont", {"A:Pierpont"}},  // an artist's songs are not listed with it
      {"elise (", {"S:FÜR ELISE (slow)"}},
      {"", {}},
      {"zz", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Find(text), expected) << '"' << text << '"';
}

TEST_F(SearchTest, AChangedCatalogueIsSearchedAfresh) {
  Catalogue({{1, "Minuet", "Petzold"}});
  EXPECT_EQ(Find("minuet"), std::vector<std::string>{"S:Minuet"});
  services->catalogue.songs.clear();
  services->catalogue.artist.clear();
  Catalogue({{2, "Minuet in G", "Bach"}, {3, "Canon", "Pachelbel"}});
  EXPECT_EQ(Find("minuet"), std::vector<std::string>{"S:Minuet in G"});
}

}  // namespace
}  // namespace game
