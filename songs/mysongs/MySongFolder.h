#pragma once
// Where the player's own songs are kept: "MySongs/<id>/" under the data folder, holding the song's
// record (song.json), its note file (notes.mid), its backing track (backing.mp3, absent for a piano
// song), the file it was made from (source.mid) and which of its parts the tiles come from
// (tiles.json). A song is stored whole or not at all: written into a fresh staging folder beside it
// and renamed into place, so a refused, failed or killed import leaves nothing a start would read.
// A song's tiles made again from another part are staged the same way and swapped with the song's
// folder in one step. MIDI files the player puts directly in "MySongs/" are imported at start
// (LooseFiles).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/SongDataModel.h"
#include "songs/mysongs/MySongImport.h"

namespace game {

class MySongFolder {
 public:
  static constexpr const char* kFolderName = "MySongs";
  static constexpr const char* kRecordName = "song.json";
  static constexpr const char* kNotesName = "notes.mid";
  static constexpr const char* kBackingName = "backing.mp3";
  static constexpr const char* kSourceName = "source.mid";
  static constexpr const char* kTileTrackName = "tiles.json";

  explicit MySongFolder(std::string dataFolder);

  // ".mid", ".midi" or ".kar", in any case.
  static bool IsMidiFileName(const std::string& path);

  const std::string& Root() const { return root_; }
  std::string SongFolder(std::int32_t id) const;
  bool Holds(std::int32_t id) const;

  // False with the reason in `error` when it could not be stored; nothing is left behind then.
  // A song stored already (the same file imported again) is kept as it is, and that is no error.
  bool Store(const ImportedSong& imported, std::string& error) const;
  // The stored record of one song; none when it is not stored or cannot be read (logged).
  std::optional<SongDataModel> Read(std::int32_t id) const;
  // Every stored song, by id. A folder whose record cannot be read is skipped and logged.
  std::vector<SongDataModel> List() const;
  // The part the song's tiles come from; none when the song is stored without it (imported before
  // the choice was kept: its tiles are the best track's) or it cannot be read (logged).
  std::optional<SongPartId> TileTrack(std::int32_t id) const;
  std::string SourceFile(std::int32_t id) const;
  // The stored song again with the note file, record and tile track of `rechart`, and its other files
  // as they are, in a staging folder: its path, or none with the reason in `error`. The song is
  // unchanged until Commit.
  std::optional<std::string> Stage(const Rechart& rechart, std::string& error) const;
  // Puts a staged song in the place of the stored one in one step and removes the old files; false
  // with the reason when it could not (the stored song is unchanged then, the staging removed).
  bool Commit(std::int32_t id, const std::string& staged, std::string& error) const;
  // Removes the song's folder; false with the reason when it could not.
  bool Remove(std::int32_t id, std::string& error) const;
  // The MIDI files (".mid", ".midi", ".kar") directly in the folder, by name.
  std::vector<std::string> LooseFiles() const;
  // Removes the staging folders of imports and recharts that were killed before they finished (and
  // the old files a rechart swapped out, when it was killed before removing them).
  int RemoveStaleStaging() const;
  // The stored file a song's loading asks for by its cache name (the downloader's
  // CombineFileSong(CacheKey(song), "mid" or "mp3")), or none when it is none of this song's.
  std::optional<std::string> StoredFile(const SongDataModel& song, const std::string& cacheFileName) const;

 private:
  static constexpr const char* kStagingPrefix = ".importing-";
  static constexpr const char* kTileTrackType = "TileTrack";
  // A fresh staging folder for song `id` (made), or none with the reason.
  std::optional<std::string> NewStaging(std::int32_t id, std::string& error) const;
  // Writes the record last: a folder with a record is a whole song.
  static bool WriteSong(const std::string& folder, const SongDataModel& song, std::string_view noteFile,
                        const SongPartId& tilePart, std::string& error);
  std::string root_;
};

}  // namespace game
