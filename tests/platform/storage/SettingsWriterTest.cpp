// The settings writer's worker against a disk that answers only when the test lets it, so every
// order of posts, synchronous writes and the writer's end can be forced instead of hoped for.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/SettingsWriter.h"

namespace {

using engine::IoResult;
using engine::SettingsWriter;

// A disk whose background writes wait at a gate until the test opens it; writes from the test's
// own thread pass. It records what reached the file, in order.
class GatedDisk {
 public:
  SettingsWriter::WriteFile Writer() {
    return [this](const std::string&, std::string_view bytes) {
      std::unique_lock lock(mutex_);
      ++entered_;
      changed_.notify_all();
      if (std::this_thread::get_id() != testThread_) changed_.wait(lock, [this] { return open_; });
      written_.emplace_back(bytes);
      return failWith_.empty() ? IoResult::Success() : IoResult::Failure(failWith_);
    };
  }
  void WaitUntilEntered(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= count; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void FailWith(std::string error) { failWith_ = std::move(error); }
  std::vector<std::string> Written() {
    std::lock_guard lock(mutex_);
    return written_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::thread::id testThread_ = std::this_thread::get_id();
  int entered_ = 0;
  bool open_ = false;
  std::string failWith_;
  std::vector<std::string> written_;
};

TEST(SettingsWriterTest, SnapshotsPostedDuringAWriteAreCoalescedIntoTheNewest) {
  GatedDisk disk;
  SettingsWriter writer(disk.Writer());
  writer.Post("s.json", "a");
  disk.WaitUntilEntered(1);
  writer.Post("s.json", "b");
  writer.Post("s.json", "c");
  disk.Open();
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(disk.Written(), (std::vector<std::string>{"a", "c"}));
}

TEST(SettingsWriterTest, ASynchronousWriteIsNeverOverwrittenByAnOlderSnapshot) {
  GatedDisk disk;
  SettingsWriter writer(disk.Writer());
  writer.Post("s.json", "a");
  disk.WaitUntilEntered(1);
  writer.Post("s.json", "b");
  std::thread quit([&] { EXPECT_TRUE(writer.WriteNow("s.json", "now")); });
  disk.Open();
  quit.join();
  EXPECT_TRUE(writer.Flush());
  const std::vector<std::string> written = disk.Written();
  ASSERT_GE(written.size(), 2u);
  EXPECT_EQ(written.front(), "a");
  EXPECT_EQ(written.back(), "now");  // "b" may come before it, never after
}

TEST(SettingsWriterTest, WhatIsPendingIsWrittenWhenTheWriterGoes) {
  GatedDisk disk;
  auto writer = std::make_unique<SettingsWriter>(disk.Writer());
  writer->Post("s.json", "a");
  disk.WaitUntilEntered(1);
  writer->Post("s.json", "b");
  std::thread end([&] { writer.reset(); });
  disk.Open();
  end.join();
  EXPECT_EQ(disk.Written(), (std::vector<std::string>{"a", "b"}));
}

TEST(SettingsWriterTest, AFailedBackgroundWriteIsLoggedAndToldByTheNextFlushOnly) {
  GatedDisk disk;
  disk.FailWith("disk full");
  disk.Open();
  engine::LogCapture log;
  SettingsWriter writer(disk.Writer());
  writer.Post("s.json", "a");
  const IoResult first = writer.Flush();
  EXPECT_EQ(first.error, "disk full");
  EXPECT_TRUE(log.Contains("s.json: disk full"));
  EXPECT_TRUE(writer.Flush());
}

}  // namespace
