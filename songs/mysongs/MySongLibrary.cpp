/*
 * Keeps the catalogue's own songs in step with the files in the song folder. Imports and recharts
 * run in the importer, whose callbacks arrive on the main thread and change the catalogue before
 * OnChanged fires, so listeners read the new list. Delete works directly on the calling thread.
 */
#include "songs/mysongs/MySongLibrary.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "songs/catalogue/SongCatalogue.h"

namespace game {

MySongLibrary::MySongLibrary(SongCatalogue& catalogue, const std::string& dataFolder,
                             MySongImport::Options options)
    : catalogue_(catalogue), importer_(MySongFolder(dataFolder), std::move(options)) {
  instance = this;
}

MySongLibrary::~MySongLibrary() {
  // Another library may have taken the pointer since; only its current holder clears it.
  if (instance == this) instance = nullptr;
}

void MySongLibrary::Load() {
  // Done before the import below starts, so nothing this call stages can be taken for a leftover.
  if (const int stale = Folder().RemoveStaleStaging())
    engine::Log::Info("My songs: removed " + std::to_string(stale) + " unfinished import(s)");
  for (SongDataModel& song : Folder().List()) catalogue_.AddMySong(std::move(song));
  OnChanged.Invoke();
  const std::vector<std::string> loose = Folder().LooseFiles();
  if (!loose.empty()) Import(loose);
}

void MySongLibrary::Import(const std::vector<std::string>& paths,
                           std::function<void(const MySongResult&)> whenDone) {
  importer_.Import(
      paths,
      [](const std::string& path, std::size_t index, std::size_t count, float done) {
        OnImportProgress.Invoke(path, index, count, done);
      },
      [this, whenDone = std::move(whenDone)](const MySongResult& result) {
        // A refused file has no song and leaves the catalogue alone, yet OnImported and `whenDone`
        // still hear of it.
        if (result.song) {
          catalogue_.AddMySong(*result.song);
          OnChanged.Invoke();
        }
        OnImported.Invoke(result);
        if (whenDone) whenDone(result);
      });
}

bool MySongLibrary::Delete(std::int32_t id) {
  std::string error;
  // Files go first: if they cannot be removed, the catalogue entry and the best both stay.
  if (!Folder().Remove(id, error)) {
    engine::Log::Error("My songs: " + error);
    return false;
  }
  catalogue_.RemoveMySong(id);
  if (forgetBest) forgetBest(id);
  OnChanged.Invoke();
  return true;
}

void MySongLibrary::ListTileTracks(std::int32_t id, std::function<void(const TileTrackChoices&)> done) {
  importer_.ListTileTracks(id, std::move(done));
}

void MySongLibrary::ChooseTileTrack(std::int32_t id, std::size_t number,
                                    std::function<void(const RechartResult&)> whenDone) {
  importer_.Rechart(id, number, [this, whenDone = std::move(whenDone)](const RechartResult& result) {
    // No song means the rechart was refused or could not be committed, so the old record stays and
    // OnChanged is not raised.
    if (!result.song) {
      if (whenDone) whenDone(result);
      return;
    }
    // In place, so the song keeps its place in the lists.
    const auto own = std::find_if(catalogue_.mySongs.begin(), catalogue_.mySongs.end(),
                                  [&](const SongDataModel& song) { return song.id == result.id; });
    if (own != catalogue_.mySongs.end())
      *own = *result.song;
    else
      catalogue_.AddMySong(*result.song);
    if (whenDone) whenDone(result);
    OnChanged.Invoke();
  });
}

std::optional<std::string> MySongLibrary::StoredFile(const std::string& cacheFileName) const {
  // The first song that recognises the cache name answers.
  for (const SongDataModel& song : catalogue_.mySongs)
    if (auto path = Folder().StoredFile(song, cacheFileName)) return path;
  return std::nullopt;
}

}  // namespace game
