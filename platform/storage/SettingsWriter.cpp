/*
 * Writes snapshots of text to a file, from a worker thread or at once on the caller's, with rising
 * serial numbers to tell which is newer. mutex_ guards the single waiting snapshot and the flags,
 * fileMutex_ the write itself. Neither is taken while the other is held, so a slow write does not
 * hold up Post.
 */
#include "platform/storage/SettingsWriter.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/storage/DiskFile.h"

namespace engine {

SettingsWriter::SettingsWriter(WriteFile write)
    : write_(write ? std::move(write) : WriteFile(&DiskFile::WriteAtomically)) {}

SettingsWriter::~SettingsWriter() {
  {
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep. The lock must be released before join, because Run needs it to finish.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();  // after writing what is pending
}

void SettingsWriter::Post(std::string path, std::string bytes) {
  {
    std::lock_guard lock(mutex_);
    pending_ = Snapshot{std::move(path), std::move(bytes), ++lastSerial_};
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

IoResult SettingsWriter::WriteNow(const std::string& path, std::string_view bytes) {
  std::uint64_t serial = 0;
  {
    std::lock_guard lock(mutex_);
    pending_.reset();
    serial = ++lastSerial_;
  }
  changed_.notify_all();  // a Flush waiting for the dropped snapshot
  return WriteIfNewest(path, bytes, serial);
}

IoResult SettingsWriter::Flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !pending_ && !busy_; });
  return std::exchange(failure_, IoResult::Success());
}

IoResult SettingsWriter::WriteIfNewest(const std::string& path, std::string_view bytes,
                                       std::uint64_t serial) {
  std::lock_guard file(fileMutex_);
  // Say the worker has taken snapshot 4 and released mutex_, and WriteNow gets serial 5 and
  // reaches the file first. The worker then finds 4 < 5 and leaves the file alone.
  if (serial < writtenSerial_) return IoResult::Success();  // a newer snapshot is in the file
  writtenSerial_ = serial;
  return write_(path, bytes);
}

void SettingsWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ || stopping_; });
    if (!pending_) return;  // stopping with nothing left to write
    Snapshot snapshot = std::move(*pending_);
    pending_.reset();
    // Covers the time when pending_ is already empty but the write is not finished; without it
    // Flush would return too early.
    busy_ = true;
    lock.unlock();
    IoResult written = WriteIfNewest(snapshot.path, snapshot.bytes, snapshot.serial);
    if (!written) Log::Error("Settings store not saved: " + snapshot.path + ": " + written.error);
    lock.lock();
    busy_ = false;
    if (!written && failure_.ok()) failure_ = std::move(written);
    changed_.notify_all();
  }
}

}  // namespace engine
