#pragma once
// Imports files one after another off the main thread and stores each (MySongFolder), reporting
// progress and each result back on the main thread (MainThread::Do). A file or folder dropped while
// an import runs waits its turn. Headless runs work on the main thread instead, so a run's frames do
// not depend on the machine's speed.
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
  std::string error;                  // why it was refused
  std::string summary;                // what was made, for people: level, tiles, tile track, accompaniment
  std::size_t queued = 0;             // files still waiting to be imported when this one ended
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
  // name order. Paths that are neither are kept, so their import says why they cannot be read.
  static std::vector<std::string> MidiFilesIn(const std::vector<std::string>& paths);
  // One file, on the calling thread: imported and stored, or refused.
  static MySongResult ImportOne(const MySongFolder& folder, const std::string& path,
                                const MySongImport::Options& options);

  void Import(const std::vector<std::string>& paths, Progress progress, Done done);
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
  void Work();
  MySongResult Run(const Job& job);
  void Report(const Job& job, MySongResult result);

  static inline std::atomic<bool> background_{true};
  MySongFolder folder_;
  MySongImport::Options options_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace game
