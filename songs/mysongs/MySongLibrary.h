#pragma once
// The player's own songs for the running game: the stored ones put into the catalogue at start, MIDI
// files placed in the folder imported, new files imported off the main thread and added as they
// finish, songs deleted with their files, and a song's tiles made again from another of its tracks.
// One exists while the game runs (GameRunner), reached by `instance`.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "songs/mysongs/MySongFolder.h"
#include "songs/mysongs/MySongImporter.h"

namespace game {

class SongCatalogue;

class MySongLibrary {
 public:
  static inline MySongLibrary* instance = nullptr;
  // An import's progress: the file, which of how many, and how far (0..1).
  static inline engine::Event<const std::string&, std::size_t, std::size_t, float> OnImportProgress;
  // One file done: the song (now in the catalogue) or why it was refused.
  static inline engine::Event<const MySongResult&> OnImported;
  // The list of own songs changed (added or deleted).
  static inline engine::Event<> OnChanged;
  // Called with a deleted song's id, so its best goes with it (the player record lives above).
  std::function<void(std::int32_t id)> forgetBest;

  MySongLibrary(SongCatalogue& catalogue, const std::string& dataFolder, MySongImport::Options options = {});
  ~MySongLibrary();
  MySongLibrary(const MySongLibrary&) = delete;
  MySongLibrary& operator=(const MySongLibrary&) = delete;

  // The stored songs into the catalogue, then the MIDI files placed in the folder imported.
  void Load();
  // Files or folders (their MIDI files) imported one after another; `whenDone` gets each result
  // after the catalogue has it.
  void Import(const std::vector<std::string>& paths, std::function<void(const MySongResult&)> whenDone = {});
  bool Importing() const { return importer_.Busy(); }
  // Removes the song's files, its catalogue entry and its best; false with the reason logged.
  bool Delete(std::int32_t id);
  // Song `id`'s tracks, read off the main thread; `done` on the main thread.
  void ListTileTracks(std::int32_t id, std::function<void(const TileTrackChoices&)> done);
  // Song `id`'s tiles made again from track `number` off the main thread and put in place; the
  // catalogue has the new record (its level) when `whenDone` runs, and the lists are told after it.
  // The song keeps its id, place and files. Its best was made on the old tiles: `whenDone` clears it
  // (the player record lives above), so the lists never show it with the new level.
  void ChooseTileTrack(std::int32_t id, std::size_t number,
                       std::function<void(const RechartResult&)> whenDone);
  // The stored file a song's loading asks for by its cache name, or none.
  std::optional<std::string> StoredFile(const std::string& cacheFileName) const;
  const MySongFolder& Folder() const { return importer_.Folder(); }

 private:
  SongCatalogue& catalogue_;
  MySongImporter importer_;
};

}  // namespace game
