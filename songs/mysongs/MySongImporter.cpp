#include "songs/mysongs/MySongImporter.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "data/storage/MainThread.h"
#include "platform/core/Log.h"
#include "platform/storage/DiskFile.h"
#include "songs/mysongs/MySongIds.h"

namespace game {

namespace fs = std::filesystem;

namespace {

std::string Summary(const ImportedSong& imported) {
  const SongDataModel& song = imported.song;
  const std::string sound =
      imported.backingTrack.empty()
          ? std::string("a piano song")
          : fmt::format("accompaniment {:.1f} MB", static_cast<double>(imported.backingTrack.size()) / 1e6);
  return fmt::format("{} tiles from \"{}\", {} (at most {:.1f} tiles/s), {} ticks a tile, {}", imported.tiles,
                     imported.tileTrack, song.tag.value_or(""), imported.fastestRate, song.tickPerTile,
                     sound);
}

}  // namespace

MySongImporter::MySongImporter(MySongFolder folder, MySongImport::Options options)
    : folder_(std::move(folder)), options_(std::move(options)) {}

MySongImporter::~MySongImporter() {
  shared_->alive = false;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::vector<std::string> MySongImporter::MidiFilesIn(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> inFolder;
    for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file(ec) && MySongFolder::IsMidiFileName(it->path().string()))
        inFolder.push_back(it->path().string());
    std::sort(inFolder.begin(), inFolder.end());
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  return files;
}

MySongResult MySongImporter::ImportOne(const MySongFolder& folder, const std::string& path,
                                       const MySongImport::Options& options) {
  MySongResult result;
  result.path = path;
  const engine::FileReadResult read = engine::DiskFile::Read(path, engine::file_limits::kNoteFile);
  if (!read.bytes) {
    result.error = read.missing ? path + " does not exist" : read.error;
    return result;
  }
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(read.bytes->data()),
                                            read.bytes->size());
  // The same file again: its stored song, without rendering it a second time.
  if (std::optional<SongDataModel> stored = folder.Read(MySongIds::FromContent(bytes))) {
    result.song = std::move(stored);
    result.storedBefore = true;
    result.summary = "stored before";
    return result;
  }
  ImportOutcome outcome = MySongImport::FromBytes(bytes, fs::path(path).filename().string(), options);
  if (!outcome) {
    result.error = outcome.error;
    return result;
  }
  if (!folder.Store(*outcome.imported, result.error)) return result;
  result.song = outcome.imported->song;
  result.summary = Summary(*outcome.imported);
  return result;
}

void MySongImporter::Import(const std::vector<std::string>& paths, Progress progress, Done done) {
  const std::vector<std::string> files = MidiFilesIn(paths);
  std::vector<Job> jobs;
  for (std::size_t i = 0; i < files.size(); ++i)
    jobs.push_back(Job{files[i], i, files.size(), progress, done});
  if (!background_) {
    for (const Job& job : jobs) {
      MySongResult result = Run(job);
      result.queued = job.count - job.index - 1;
      Report(job, std::move(result));
    }
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.insert(jobs_.end(), jobs.begin(), jobs.end());
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  wake_.notify_all();
}

bool MySongImporter::Busy() const {
  std::lock_guard lock(mutex_);
  return running_ > 0 || !jobs_.empty();
}

void MySongImporter::Work() {
  // The frame comes first: on a two-core machine the worker otherwise takes a core from the main
  // thread and the renderer's threads (nice 10 weighs about a tenth of a normal thread), and an
  // import only takes longer while a frame needs the core.
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice) != 0)
    engine::Log::Warning("My songs: the import's worker keeps its priority");
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      ++running_;
    }
    MySongResult result = Run(job);
    {
      // Counted before the result is posted, so a listener asking Busy() about the last file hears no.
      std::lock_guard lock(mutex_);
      --running_;
      result.queued = jobs_.size();
    }
    Report(job, std::move(result));
  }
}

MySongResult MySongImporter::Run(const Job& job) {
  const std::shared_ptr<Shared> shared = shared_;
  MySongImport::Options options = options_;
  // At most a report every 5 %: each is a main-thread action.
  float reported = -1.0f;
  options.progress = [&](float done) {
    if (done < 1.0f && done - reported < 0.05f) return;
    reported = done;
    MainThread::Do([shared, job, done] {
      if (shared->alive && job.progress) job.progress(job.path, job.index, job.count, done);
    });
  };
  MySongResult result = ImportOne(folder_, job.path, options);
  if (result.error.empty())
    engine::Log::Info("My songs: imported " + job.path + ": " + result.summary);
  else
    engine::Log::Warning("My songs: " + job.path + " refused: " + result.error);
  return result;
}

void MySongImporter::Report(const Job& job, MySongResult result) {
  const std::shared_ptr<Shared> shared = shared_;
  MainThread::Do([shared, done = job.done, result = std::move(result)] {
    if (shared->alive && done) done(result);
  });
}

}  // namespace game
