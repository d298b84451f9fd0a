#pragma once
// Writes the settings store's snapshots on a worker thread, so that saving costs the caller the
// dump of the values (tens of microseconds) and not a file sync and a rename (about 9 ms, a whole
// frame). Snapshots posted while one is being written are coalesced: only the newest is written
// next. A synchronous write supersedes every snapshot posted before it, so an older snapshot can
// never land on top of a newer file. What is still pending when the writer goes is written first.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/storage/IoResult.h"

namespace engine {

class SettingsWriter {
 public:
  using WriteFile = std::function<IoResult(const std::string& path, std::string_view bytes)>;

  // `write` puts the bytes into the file (atomically, DiskFile::WriteAtomically by default).
  explicit SettingsWriter(WriteFile write = {});
  ~SettingsWriter();
  SettingsWriter(const SettingsWriter&) = delete;
  SettingsWriter& operator=(const SettingsWriter&) = delete;

  // Queues `bytes` for `path` and returns at once, replacing a snapshot not yet started. The worker
  // starts with the first snapshot, so a program that only saves synchronously has no thread (and
  // a child it forks, which inherits no threads, saves as well as it does).
  void Post(std::string path, std::string bytes);
  // Writes `bytes` now on the caller's thread, after a write under way; pending snapshots are dropped.
  IoResult WriteNow(const std::string& path, std::string_view bytes);
  // Waits until every posted snapshot is written (or superseded); the first failure of a background
  // write since the last Flush, or success.
  IoResult Flush();

 private:
  struct Snapshot {
    std::string path;
    std::string bytes;
    std::uint64_t serial = 0;
  };
  void Run();
  // Holding fileMutex_: writes unless a newer snapshot is already in the file.
  IoResult WriteIfNewest(const std::string& path, std::string_view bytes, std::uint64_t serial);

  WriteFile write_;
  std::mutex mutex_;  // guards the fields below
  std::condition_variable changed_;
  std::optional<Snapshot> pending_;
  bool busy_ = false;  // the worker holds a snapshot
  bool stopping_ = false;
  std::uint64_t lastSerial_ = 0;
  IoResult failure_;
  std::mutex fileMutex_;             // one write to the file at a time
  std::uint64_t writtenSerial_ = 0;  // guarded by fileMutex_
  std::thread worker_;
};

}  // namespace engine
