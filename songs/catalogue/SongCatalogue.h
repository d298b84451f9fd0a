#pragma once
// The list of every playable song, read from the catalogue text (tab-separated, a header row of
// song field names), with the artist list, the genre groups and the songs of each home tab derived
// from it. Every lookup is a linear scan: the catalogue is read once per start.
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/config/TabConfig.h"
#include "data/records/SongDataModel.h"
#include "songs/catalogue/ArtistInfo.h"
#include "songs/catalogue/SongGenreAssetData.h"
#include "songs/catalogue/SongUrlVersion.h"

namespace game {

class SongCatalogue {
 public:
  static constexpr const char* SONGLOCAL_KEY = "SONGLOCAL_KEY";

  std::vector<SongDataModel> songs;  // file order; records are shared by pointer, never moved after reading
  std::string songUrlDefault;
  std::vector<SongUrlVersion> songUrlVersion;  // ascending versions
  std::string songTxt;                         // last-resort built-in catalogue text
  std::unordered_map<std::string, std::vector<const SongDataModel*>> songLocationMapper;
  std::vector<ArtistInfo> artist;
  SongGenreAssetData _songGenreAssetData;
  // The player's own songs ("My songs"), found by every lookup by id and listed under their location;
  // a list, so adding or removing one never moves the others' records.
  std::list<SongDataModel> mySongs;

  // The catalogue address for that app version, from the version table.
  std::string GetSongUrlByVersion(const std::string& appVersion) const;
  // The name under which the parsed catalogue is saved and its built-in copy is found: the address's
  // last segment, or SONGLOCAL_KEY when that is empty, ".", ".." or holds a path separator.
  static std::string CatalogueFileName(std::string_view url);
  // Reads `data` (downloaded) and saves the result under fileName; with no data, the saved list, else
  // the built-in copy. A saved list that cannot be read is moved aside and the built-in copy serves.
  void ParseSongData(const std::string& fileName, const std::optional<std::string>& data,
                     const TabConfig& tabConfig);

  // Puts the songs of a catalogue table (one from a developer address) in play in place of the
  // current ones, without saving it. The records replaced stay alive: screens built before hold
  // pointers to them. The reason the table was refused, leaving the catalogue as it was, or empty.
  std::string ReplaceFromTable(const std::string& text, const TabConfig& tabConfig);

  std::vector<std::string> GetAllLocationSong() const;
  const std::vector<const SongDataModel*>* GetSongDataWithLocation(const std::string& location) const;
  const SongDataModel* GetSongModelWithId(int id) const;
  // Adds one of the player's own songs (replacing the one with its id) and lists it under its
  // locations; the record it gives stays in place until RemoveMySong.
  const SongDataModel* AddMySong(SongDataModel song);
  // False when no own song has that id.
  bool RemoveMySong(int id);
  // Songs the player record has no entry for (all songs before the record exists), catalogue order.
  std::vector<const SongDataModel*> GetNotPlayedSongs() const;

  const std::vector<ArtistInfo>& Artist() const { return artist; }
  const std::vector<SongGenreInfo>& SongGenreInfosList() const {
    return _songGenreAssetData.songsGenreDefines;
  }

 private:
  std::optional<std::vector<SongDataModel>> LoadSavedList(const std::string& fileName);
  // Takes the songs of a catalogue table; false, leaving the list as it was, when it holds none
  // (no row with an id).
  bool ReadTable(const std::string& text);
  void SaveDownloaded(const std::string& fileName) const;
  std::string BuiltInText(const std::string& fileName) const;
  void AddArtists(const std::string& author);
  void BuildLocationMap(const TabConfig& tabConfig);

  std::vector<std::vector<SongDataModel>> replaced_;  // by ReplaceFromTable
};

}  // namespace game
