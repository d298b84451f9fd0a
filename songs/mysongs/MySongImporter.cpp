/*
 * Turns dropped paths into stored songs and remakes the tiles of songs already stored. Import,
 * ListTileTracks and Rechart wrap their work in closures for Queue, which hands them to one worker
 * thread or, with background work off, runs them at once; results come back through OnMainThread.
 * The static functions do the work from their arguments alone, so either thread can call them.
 * mutex_ guards tasks_, imports_ and stopping_, while the alive flag belongs to the main thread
 * and needs no lock. A song's id is the hash of its file, which is how a repeated import and a
 * damaged kept file are both noticed.
 */
#include "songs/mysongs/MySongImporter.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "data/storage/MainThread.h"
#include "platform/core/Log.h"
#include "platform/midi/MidiReader.h"
#include "platform/storage/DiskFile.h"
#include "songs/mysongs/MySongIds.h"

namespace game {

namespace fs = std::filesystem;

namespace {

std::string TilesSummary(std::size_t tiles, const std::string& tileTrack, const SongDataModel& song,
                         double fastestRate) {
  return fmt::format("{} tiles from \"{}\", {} (at most {:.1f} tiles/s), {} ticks a tile", tiles, tileTrack,
                     song.tag.value_or(""), fastestRate, song.tickPerTile);
}

std::string Summary(const ImportedSong& imported) {
  // Megabytes are decimal here: 3,200,000 bytes read as "3.2 MB".
  const std::string sound =
      imported.backingTrack.empty()
          ? std::string("a piano song")
          : fmt::format("accompaniment {:.1f} MB", static_cast<double>(imported.backingTrack.size()) / 1e6);
  return TilesSummary(imported.tiles, imported.tileTrack, imported.song, imported.fastestRate) + ", " + sound;
}

// The kept file of song `id`, or none with the reason for people.
std::optional<std::string> ReadSource(const MySongFolder& folder, std::int32_t id, std::string& error) {
  // The size limit is the one ImportOne reads with, so a file small enough to import is not
  // refused here for its size.
  const engine::FileReadResult read =
      engine::DiskFile::Read(folder.SourceFile(id), engine::file_limits::kNoteFile);
  if (!read.bytes) {
    error = read.missing
                ? std::string("the file it was made from (") + MySongFolder::kSourceName + ") is missing"
                : std::string("the file it was made from cannot be read: ") + read.error;
    return std::nullopt;
  }
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(read.bytes->data()),
                                            read.bytes->size());
  if (MySongIds::FromContent(bytes) != id) {
    // The id is the original's hash: a damaged file fails it too, and the reader says how.
    const engine::MidiReadResult midi = engine::MidiReader::Read(bytes);
    error = midi ? std::string("its ") + MySongFolder::kSourceName + " is not the file it was made from"
                 : std::string("the file it was made from is damaged: ") + midi.error;
    return std::nullopt;
  }
  return std::move(*read.bytes);
}

// The span borrows the string's storage: the string must outlive it and stay unchanged. Callers
// keep the file in a local for as long as they use the span.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

MySongImporter::MySongImporter(MySongFolder folder, MySongImport::Options options)
    : folder_(std::move(folder)), options_(std::move(options)) {}

MySongImporter::~MySongImporter() {
  // Cleared first, so actions already posted, and those the worker still posts while it finishes,
  // do nothing when the main thread reaches them.
  shared_->alive = false;
  {
    // Set under the lock, or the worker could test its condition, miss the change and then sleep
    // through the notification, leaving join waiting for good.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  wake_.notify_all();
  // Queue starts the thread with the first task, so there may be none. The join must come before
  // the members go, since the running task uses folder_, options_ and mutex_.
  if (worker_.joinable()) worker_.join();
}

std::vector<std::string> MySongImporter::MidiFilesIn(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code ec;
    // A path that does not exist is no directory either, so it is kept and ImportOne reports it as
    // missing.
    if (!fs::is_directory(path, ec)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> inFolder;
    // The error code is tested before each step, so a failing walk ends without throwing and keeps
    // the files found so far.
    for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file(ec) && MySongFolder::IsMidiFileName(it->path().string()))
        inFolder.push_back(it->path().string());
    // Directory order is unspecified, hence the sort. It covers one folder at a time and the given
    // paths keep their order: "b.mid" and a folder with z.mid and a.mid give b.mid, then the
    // folder's a.mid, then its z.mid.
    std::sort(inFolder.begin(), inFolder.end());
    // A folder holding none stays on the list, so its import says so rather than nothing at all.
    if (inFolder.empty()) inFolder.push_back(path);
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  return files;
}

MySongResult MySongImporter::ImportOne(const MySongFolder& folder, const std::string& path,
                                       const MySongImport::Options& options) {
  MySongResult result;
  result.path = path;
  // MidiFilesIn passes a folder on only when it found no MIDI file inside.
  if (std::error_code ec; fs::is_directory(path, ec)) {
    result.error = "no MIDI file in " + path;
    return result;
  }
  const engine::FileReadResult read = engine::DiskFile::Read(path, engine::file_limits::kNoteFile);
  if (!read.bytes) {
    result.error = read.missing ? path + " does not exist" : read.error;
    return result;
  }
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(read.bytes->data()),
                                            read.bytes->size());
  // The same file again: its stored song, without rendering it a second time; its tiles made again
  // when another track is asked for.
  const std::int32_t id = MySongIds::FromContent(bytes);
  if (std::optional<SongDataModel> stored = folder.Read(id)) {
    result.storedBefore = true;
    // With no track asked for, the kept file is not even read. If it cannot be read, ChoicesOf
    // gives 0, which differs from the wanted number, so RechartOne runs and reports the reason.
    if (options.tileTrack != 0 && ChoicesOf(folder, id).current != options.tileTrack) {
      RechartResult rechart = RechartOne(folder, id, options.tileTrack);
      // A refused rechart leaves the song empty and the error set, while storedBefore stays true:
      // the stored song is still there with its old tiles.
      result.song = std::move(rechart.song);
      result.error = std::move(rechart.error);
      result.summary = std::move(rechart.summary);
      result.recharted = result.error.empty();
      return result;
    }
    result.song = std::move(stored);
    result.summary = "stored before";
    return result;
  }
  ImportOutcome outcome = MySongImport::FromBytes(bytes, fs::path(path).filename().string(), options);
  if (!outcome) {
    result.error = outcome.error;
    return result;
  }
  // Store puts its reason straight into the result, and the song stays empty so that no caller
  // takes it for stored.
  if (!folder.Store(*outcome.imported, result.error)) return result;
  result.song = outcome.imported->song;
  result.summary = Summary(*outcome.imported);
  return result;
}

TileTrackChoices MySongImporter::ChoicesOf(const MySongFolder& folder, std::int32_t id) {
  TileTrackChoices choices;
  choices.id = id;
  // The reason lands in the list's own error, and current stays 0 for unknown.
  const std::optional<std::string> source = ReadSource(folder, id, choices.list.error);
  if (!source) return choices;
  choices.list = MySongImport::TileTracks(Bytes(*source));
  const std::optional<SongPartId> kept = folder.TileTrack(id);
  // When no track is recorded, or the recorded one is not in the list, the best track stands in,
  // the same one an import takes when none is named. If nothing can carry tiles, that is 0 too.
  const TileTrackOption* current = kept ? choices.list.Find(*kept) : nullptr;
  choices.current = current ? current->number : choices.list.best;
  return choices;
}

RechartResult MySongImporter::StageRechart(const MySongFolder& folder, std::int32_t id, std::size_t number,
                                           std::string& staged) {
  RechartResult result;
  result.id = id;
  const std::optional<SongDataModel> stored = folder.Read(id);
  if (!stored) {
    result.error = "song " + std::to_string(id) + " is not stored";
    return result;
  }
  const std::optional<std::string> source = ReadSource(folder, id, result.error);
  if (!source) return result;
  const RechartOutcome outcome = MySongImport::FromTrack(Bytes(*source), *stored, number);
  if (!outcome) {
    result.error = outcome.error;
    return result;
  }
  const std::optional<std::string> staging = folder.Stage(*outcome.rechart, result.error);
  if (!staging) return result;
  staged = *staging;
  // Filled in only after staging worked, so a result holds either a song or an error, and `staged`
  // is set exactly when there is something to commit.
  result.song = outcome.rechart->song;
  result.summary = TilesSummary(outcome.rechart->tiles, outcome.rechart->tileTrack, *result.song,
                                outcome.rechart->fastestRate);
  return result;
}

RechartResult MySongImporter::RechartOne(const MySongFolder& folder, std::int32_t id, std::size_t number) {
  std::string staged;
  RechartResult result = StageRechart(folder, id, number, staged);
  // A failed commit takes the song out again: callers read a present song as a record that is in
  // place.
  if (result.error.empty() && !folder.Commit(id, staged, result.error)) result.song.reset();
  return result;
}

void MySongImporter::Import(const std::vector<std::string>& paths, Progress progress, Done done) {
  const std::vector<std::string> files = MidiFilesIn(paths);
  {
    std::lock_guard lock(mutex_);
    // The whole batch is counted before its first file is queued, so Busy() holds from the start
    // and three files dropped on an idle importer report 2, 1 and 0 still queued. The lock is
    // released before Queue, which takes the same mutex or runs the job right here.
    imports_ += files.size();
  }
  for (std::size_t i = 0; i < files.size(); ++i)
    Queue([this, job = Job{files[i], i, files.size(), progress, done}] { Run(job); });
}

void MySongImporter::ListTileTracks(std::int32_t id, std::function<void(const TileTrackChoices&)> done) {
  Queue([this, id, done = std::move(done)] {
    // ChoicesOf is called while the capture is built, so the file is read on the worker and the
    // main thread only delivers the finished list.
    OnMainThread([done, choices = ChoicesOf(folder_, id)] {
      if (done) done(choices);
    });
  });
}

void MySongImporter::Rechart(std::int32_t id, std::size_t number,
                             std::function<void(const RechartResult&)> done) {
  Queue([this, id, number, done = std::move(done)] {
    std::string staged;
    RechartResult result = StageRechart(folder_, id, number, staged);
    // Committing inside the posted action puts it behind the alive check, so a destroyed importer
    // changes no song. The lambda is mutable because a failed commit rewrites its result.
    OnMainThread([this, done, staged, result = std::move(result)]() mutable {
      if (result.error.empty() && !folder_.Commit(result.id, staged, result.error)) result.song.reset();
      if (result.error.empty())
        engine::Log::Info("My songs: song " + std::to_string(result.id) + " now has " + result.summary);
      else
        engine::Log::Warning("My songs: the tiles of song " + std::to_string(result.id) +
                             " stay as they were: " + result.error);
      if (done) done(result);
    });
  });
}

void MySongImporter::Queue(std::function<void()> task) {
  // The task finishes before Queue returns, so the caller must not hold mutex_: Run locks it as
  // well.
  if (!background_) {
    task();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    // Started under the lock, so two callers cannot each start a worker; the new thread waits at
    // the mutex until this block ends.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  wake_.notify_all();
}

void MySongImporter::OnMainThread(std::function<void()> action) const {
  // The action holds its own reference to the flag, which therefore outlives the importer. The
  // check is enough because the flag is cleared on the same thread that runs the actions.
  MainThread::Do([shared = shared_, action = std::move(action)] {
    if (shared->alive) action();
  });
}

bool MySongImporter::Busy() const {
  std::lock_guard lock(mutex_);
  return imports_ > 0;
}

// On Linux, setpriority with a thread's id changes that thread alone, so the rest of the game
// keeps its priority.
void MySongImporter::Work() {
  // The frame comes first: on a two-core machine the worker otherwise takes a core from the main
  // thread and the renderer's threads (nice 10 weighs about a tenth of a normal thread), and an
  // import only takes longer while a frame needs the core.
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice) != 0)
    engine::Log::Warning("My songs: the import's worker keeps its priority");
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // Stopping wins over tasks still waiting.
      if (stopping_) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Run without the lock, so Queue and Busy() do not wait for a whole import, and Run can lock
    // the mutex itself.
    task();
  }
}

void MySongImporter::Run(const Job& job) {
  MySongImport::Options options = options_;
  // At most a report every 5 %: each is a main-thread action.
  float reported = -1.0f;
  options.progress = [&](float done) {
    // Starting from -1, a first report of 0 passes; after it 0.03 is dropped, 0.06 passes and 0.09
    // is dropped. The end, 1, is let through however close the last report was.
    if (done < 1.0f && done - reported < 0.05f) return;
    reported = done;
    // The job is copied, since Run may have returned by the time the main thread gets here.
    OnMainThread([job, done] {
      if (job.progress) job.progress(job.path, job.index, job.count, done);
    });
  };
  MySongResult result = ImportOne(folder_, job.path, options);
  {
    // Counted before the result is posted, so a listener asking Busy() about the last file hears no.
    std::lock_guard lock(mutex_);
    --imports_;
    result.queued = imports_;
  }
  if (result.error.empty())
    engine::Log::Info("My songs: imported " + job.path + ": " + result.summary);
  else
    engine::Log::Warning("My songs: " + job.path + " refused: " + result.error);
  // The result is moved away here, so the log lines above have to come first.
  OnMainThread([done = job.done, result = std::move(result)] {
    if (done) done(result);
  });
}

}  // namespace game
