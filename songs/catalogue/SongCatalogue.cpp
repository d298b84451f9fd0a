/*
 * Picks the catalogue address for an app version, reads catalogue text into song records, and
 * derives from them the artist list, the genre groups and the songs per location. ParseSongData
 * tries the downloaded text, the saved list and the built-in text in that order; ReplaceFromTable
 * swaps in another table while the game runs. The genre groups point into songs and the location
 * map into songs and mySongs, so code that refills songs must refresh both before they are read
 * again. The player's own songs live apart in mySongs and are left alone when the catalogue is
 * reloaded.
 */
#include "songs/catalogue/SongCatalogue.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "data/loader/XLoader.h"
#include "data/storage/FileHelper.h"
#include "data/storage/SAExtension.h"
#include "data/tables/XReader.h"
#include "platform/core/Log.h"
#include "platform/storage/DamagedFile.h"
#include "platform/storage/DiskFile.h"
#include "player/UserDataHelper.h"

namespace game {

using engine::Log;

namespace {

// Blank text returns early because substr would throw with npos as its start. The result is a view
// into the caller's text.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\v\f");
  return s.substr(first, last - first + 1);
}

}  // namespace

// Takes the last entry whose version is not above appVersion, which relies on the ascending order.
// With entries 1.0, 1.2 and 2.0, app 1.1 is above 1.0 and below 1.2, so it gets the address of
// 1.0; app 3.0 runs to the end and gets that of 2.0; app 0.9 is below the first and gets
// songUrlDefault.
std::string SongCatalogue::GetSongUrlByVersion(const std::string& appVersion) const {
  if (songUrlVersion.empty()) return songUrlDefault;
  if (SAExtension::CompareVersionStrings(appVersion, songUrlVersion.front().version) < 0) {
    Log::Info("version is minimum return to first ::" + songUrlVersion.front().version);
    return songUrlDefault;
  }
  int previous = 0;
  for (std::size_t i = 0; i < songUrlVersion.size(); ++i) {
    const SongUrlVersion& entry = songUrlVersion[i];
    const int result = SAExtension::CompareVersionStrings(appVersion, entry.version);
    Log::Info(fmt::format("version compare {0} and {1} :: {2}", appVersion, entry.version, result));
    if (result == 0) {
      Log::Info("version matched : " + entry.version);
      return entry.url;
    }
    if (result < 0 && previous > 0 && i > 0) {
      Log::Info("version check : " + songUrlVersion[i - 1].version);
      return songUrlVersion[i - 1].url;
    }
    if (i + 1 == songUrlVersion.size()) {
      Log::Info("version max : " + entry.version);
      return entry.url;
    }
    previous = result;
  }
  return songUrlDefault;
}

// "lists/songs.txt" gives "songs.txt", while "lists/" leaves an empty segment and so gives
// SONGLOCAL_KEY.
std::string SongCatalogue::CatalogueFileName(std::string_view url) {
  const auto slash = url.find_last_of('/');
  const std::string_view segment = slash == std::string_view::npos ? url : url.substr(slash + 1);
  // The one name taken from outside: kept exactly (its built-in copy is matched by it) unless it could
  // name something other than a file directly in the data folder.
  if (segment.empty() || segment == "." || segment == ".." || segment.find('\\') != std::string_view::npos ||
      segment.find('\0') != std::string_view::npos)
    return SONGLOCAL_KEY;
  return std::string(segment);
}

void SongCatalogue::ParseSongData(const std::string& fileName, const std::optional<std::string>& data,
                                  const TabConfig& tabConfig) {
  // AddArtists only appends, so without this the names of an earlier parse would stay in the list.
  artist.clear();
  if (data && !data->empty()) {
    // A reply that reads as no song at all (an error page, a truncated table) must not replace a
    // list that plays.
    if (ReadTable(*data)) {
      BuildLocationMap(tabConfig);
      SaveDownloaded(fileName);
      return;
    }
    Log::Warning("The downloaded catalogue " + fileName +
                 " holds no song; keeping the saved or built-in one");
  }
  // A saved list with no songs counts as none, so the built-in text still gets its turn.
  if (auto saved = LoadSavedList(fileName); saved && !saved->empty()) {
    // The saved songs are used as they were saved; artists and genre groups are not rebuilt from them.
    songs = std::move(*saved);
    // The groups still point at the records just replaced, so they are emptied rather than left
    // dangling.
    for (auto& group : _songGenreAssetData.songsGenreDefines) group.songs.clear();
    BuildLocationMap(tabConfig);
    return;
  }
  if (!ReadTable(BuiltInText(fileName))) {
    Log::Error("The built-in catalogue " + fileName + " holds no song");
    songs.clear();
  }
  BuildLocationMap(tabConfig);
}

std::string SongCatalogue::ReplaceFromTable(const std::string& text, const TabConfig& tabConfig) {
  // Moving a list keeps its records where they are, so the pointers into it stay good either way.
  std::vector<SongDataModel> previous = std::move(songs);
  // Set aside as well, because a successful read appends its names to artist and a refusal has to
  // bring the old ones back.
  std::vector<ArtistInfo> previousArtists = std::move(artist);
  songs.clear();
  artist.clear();
  // A refused read leaves the genre groups and the location map untouched; their pointers fit
  // again once the old records are back in songs.
  if (!ReadTable(text)) {
    songs = std::move(previous);
    artist = std::move(previousArtists);
    return text.empty() ? "the catalogue is empty"
                        : "the catalogue holds no song (no tab-separated row with an id under a header row)";
  }
  // Gains one list per successful replacement. When replaced_ grows, the inner vectors move but
  // their records stay at the same addresses.
  replaced_.push_back(std::move(previous));
  BuildLocationMap(tabConfig);
  return {};
}

// Parses into a local first, so a refused text changes nothing. One row with a positive id is
// enough to accept the table, and its other rows are then taken too.
bool SongCatalogue::ReadTable(const std::string& text) {
  auto read = XReader::Load<SongDataModel>(text, '\t');
  // Rows without an id (an error page read as a table has only those) are no songs.
  if (!read || std::none_of(read->begin(), read->end(), [](const SongDataModel& s) { return s.id > 0; }))
    return false;
  songs = std::move(*read);
  for (auto& song : songs) {
    song.OnAfterSerialize();
    if (song.author) AddArtists(*song.author);
  }
  // Runs once the records are in songs, since the groups store the addresses of those elements.
  _songGenreAssetData.InitSongGenre(songs);
  return true;
}

void SongCatalogue::SaveDownloaded(const std::string& fileName) const {
  try {
    FileHelper::SaveObjectToLocal(songs, fileName);
  } catch (const std::exception& e) {
    // The list plays from memory this run; the next start downloads it again.
    Log::Error("The downloaded catalogue cannot be kept: " + std::string(e.what()));
  }
}

std::optional<std::vector<SongDataModel>> SongCatalogue::LoadSavedList(const std::string& fileName) {
  try {
    return FileHelper::LoadObjectFromLocal<std::vector<SongDataModel>>(fileName,
                                                                       engine::file_limits::kCatalogue);
  } catch (const std::exception& e) {
    Log::Error("The saved catalogue " + fileName + " cannot be read (" + e.what() +
               "); using the built-in one");
    // With the damaged file out of the way, the next start does not trip over it again.
    engine::DamagedFile::MoveAside(FileHelper::DataPath() + "/" + fileName);
    return std::nullopt;
  }
}

// A text embedded under fileName wins; songTxt serves when there is none or no XLoader instance
// exists.
std::string SongCatalogue::BuiltInText(const std::string& fileName) const {
  if (XLoader::Instance)
    if (const TextAsset* item = XLoader::Instance->TryGetEmbedData(fileName)) return item->text();
  return songTxt;
}

// Splits the text at each "ft." and adds the trimmed names not yet listed, compared exactly. "A
// ft. B ft. A" adds A and B, and the second A is found already listed. Text without "ft." is one
// name, and blank pieces are dropped.
void SongCatalogue::AddArtists(const std::string& author) {
  auto add = [this](std::string_view piece) {
    const std::string name(Trim(piece));
    if (name.empty()) return;
    const bool listed =
        std::any_of(artist.begin(), artist.end(), [&](const ArtistInfo& a) { return a.artistName == name; });
    if (!listed) artist.push_back(ArtistInfo{name});
  };
  std::string_view rest = author;
  for (auto at = rest.find("ft."); at != std::string_view::npos; at = rest.find("ft.")) {
    add(rest.substr(0, at));
    rest.remove_prefix(at + 3);
  }
  add(rest);
}

// Own songs go in first. A location with a tab entry then takes that entry's songIds in their
// order, skipping ids that no song has; a location without one takes the songs that name it, in
// catalogue order. A tab location that no catalogue song names is not looked up. Must run after
// songs has its final records, since it stores their addresses.
void SongCatalogue::BuildLocationMap(const TabConfig& tabConfig) {
  songLocationMapper.clear();
  for (const SongDataModel& song : mySongs)
    for (const std::string& location : song.location) songLocationMapper[location].push_back(&song);
  for (const std::string& location : GetAllLocationSong()) {
    auto& entry = songLocationMapper[location];
    if (const auto* tab = tabConfig.GetTabInfo(location)) {
      for (int id : tab->songIds)
        if (const auto* song = GetSongModelWithId(id)) entry.push_back(song);
    } else {
      for (const auto& song : songs)
        if (std::find(song.location.begin(), song.location.end(), location) != song.location.end())
          entry.push_back(&song);
    }
  }
}

// Gives the locations in the order they first appear in songs; those named only by own songs are
// not included.
std::vector<std::string> SongCatalogue::GetAllLocationSong() const {
  std::vector<std::string> locations;
  for (const auto& song : songs)
    for (const auto& location : song.location)
      if (std::find(locations.begin(), locations.end(), location) == locations.end())
        locations.push_back(location);
  return locations;
}

// Null means the location has no entry; after RemoveMySong an entry may remain with an empty list.
// BuildLocationMap discards the lists, so do not hold the pointer across a reload.
const std::vector<const SongDataModel*>* SongCatalogue::GetSongDataWithLocation(
    const std::string& location) const {
  auto it = songLocationMapper.find(location);
  return it == songLocationMapper.end() ? nullptr : &it->second;
}

// A catalogue song wins over an own song with the same id.
const SongDataModel* SongCatalogue::GetSongModelWithId(int id) const {
  const auto hasId = [id](const SongDataModel& s) { return s.id == id; };
  if (auto it = std::find_if(songs.begin(), songs.end(), hasId); it != songs.end()) return &*it;
  auto own = std::find_if(mySongs.begin(), mySongs.end(), hasId);
  return own == mySongs.end() ? nullptr : &*own;
}

// The old record with this id goes first, along with its places in the location map, so mySongs
// holds an id only once.
const SongDataModel* SongCatalogue::AddMySong(SongDataModel song) {
  RemoveMySong(song.id);
  const SongDataModel& added = mySongs.emplace_back(std::move(song));
  for (const std::string& location : added.location) songLocationMapper[location].push_back(&added);
  return &added;
}

bool SongCatalogue::RemoveMySong(int id) {
  const auto it =
      std::find_if(mySongs.begin(), mySongs.end(), [id](const SongDataModel& s) { return s.id == id; });
  if (it == mySongs.end()) return false;
  // Must come before the erase: the entries are found by the record's address and would dangle
  // once it is gone.
  for (auto& [location, list] : songLocationMapper) std::erase(list, &*it);
  mySongs.erase(it);
  return true;
}

// Looks at catalogue songs only; the player's own songs are not reported.
std::vector<const SongDataModel*> SongCatalogue::GetNotPlayedSongs() const {
  const UserDataModel* record = UserDataHelper::instance && UserDataHelper::instance->user_data
                                    ? UserDataHelper::instance->user_data.get()
                                    : nullptr;
  std::vector<const SongDataModel*> result;
  for (const auto& song : songs)
    if (!record || !record->HasPlayed(song.id)) result.push_back(&song);
  return result;
}

}  // namespace game
