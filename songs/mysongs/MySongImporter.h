#pragma once
// Imports files one after another off the main thread and stores each (MySongFolder), reporting
// progress and each result back on the main thread (MainThread::Do). A file or folder dropped while
// an import runs waits its turn, and so do a stored song's tile tracks asked for and its tiles made
// again from another track (staged on the worker, put in place on the main thread, so a song is never
// changed after the game stopped listening). Headless runs work on the main thread instead, so a run's
// frames do not depend on the machine's speed.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/records/SongDataModel.h"
#include "songs/mysongs/MySongFolder.h"
#include "songs/mysongs/MySongImport.h"

namespace game {

struct MySongResult {
  std::string path;
  std::optional<SongDataModel> song;  // the stored song (also when it was stored before)
  bool storedBefore = false;          // the same file was imported before
  bool recharted = false;             // ... with tiles from another track, made again now
  std::string error;                  // why it was refused
  std::string summary;                // what was made, for people: level, tiles, tile track, accompaniment
  std::size_t queued = 0;             // files still waiting to be imported when this one ended
};

// A stored song's tracks, read from the file it was made from.
struct TileTrackChoices {
  std::int32_t id = 0;
  TileTrackList list;       // its error: why the file cannot be read
  std::size_t current = 0;  // the number of the track the tiles come from now; 0: unknown
};

struct RechartResult {
  std::int32_t id = 0;
  std::optional<SongDataModel> song;  // the new record, in place
  std::string error;                  // why nothing changed
  std::string summary;                // what the tiles are now, for people
};

class MySongImporter {
 public:
  // Main thread: how far the current file is (0..1), which file of how many.
  using Progress =
      std::function<void(const std::string& path, std::size_t index, std::size_t count, float done)>;
  // Main thread: one file's result.
  using Done = std::function<void(const MySongResult& result)>;

  MySongImporter(MySongFolder folder, MySongImport::Options options);
  ~MySongImporter();  // waits for the file being imported; drops the rest
  MySongImporter(const MySongImporter&) = delete;
  MySongImporter& operator=(const MySongImporter&) = delete;

  static constexpr int kWorkerNice = 10;

  static void SetBackgroundWork(bool enabled) { background_ = enabled; }

  // The MIDI files among `paths`, a folder standing for the MIDI files in it and its sub-folders, in
  // name order (a folder holding none stands for itself). Paths that are neither are kept, so their
  // import says why they cannot be read.
  static std::vector<std::string> MidiFilesIn(const std::vector<std::string>& paths);
  // One file, on the calling thread: imported and stored, or refused. A file stored before is kept as
  // it is, unless `options` name another tile track than its own: then its tiles are made again.
  static MySongResult ImportOne(const MySongFolder& folder, const std::string& path,
                                const MySongImport::Options& options);
  static TileTrackChoices ChoicesOf(const MySongFolder& folder, std::int32_t id);
  // Song `id`'s tiles from track `number`, staged (`staged` set) or refused (its error set); nothing
  // is changed until MySongFolder::Commit.
  static RechartResult StageRechart(const MySongFolder& folder, std::int32_t id, std::size_t number,
                                    std::string& staged);
  // Staged and put in place, on the calling thread.
  static RechartResult RechartOne(const MySongFolder& folder, std::int32_t id, std::size_t number);

  void Import(const std::vector<std::string>& paths, Progress progress, Done done);
  // `done` on the main thread with what ChoicesOf gives.
  void ListTileTracks(std::int32_t id, std::function<void(const TileTrackChoices&)> done);
  // Staged off the main thread, put in place on it, then `done`.
  void Rechart(std::int32_t id, std::size_t number, std::function<void(const RechartResult&)> done);
  // Files queued or being imported (a listing or a rechart is no import).
  bool Busy() const;
  const MySongFolder& Folder() const { return folder_; }

 private:
  struct Job {
    std::string path;
    std::size_t index = 0, count = 0;
    Progress progress;
    Done done;
  };
  // What the queued main-thread actions hold, so they do nothing once the importer is gone.
  struct Shared {
    bool alive = true;  // main thread only
  };
  // Runs `task` on the worker (or at once, headless).
  void Queue(std::function<void()> task);
  // Runs `action` on the main thread while the importer lives.
  void OnMainThread(std::function<void()> action) const;
  void Work();
  void Run(const Job& job);

  static inline std::atomic<bool> background_{true};
  MySongFolder folder_;
  MySongImport::Options options_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::size_t imports_ = 0;  // files queued or importing
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace game
