/*
 * Checks the access bits of SQLite database files: a new file and its log are for the owner alone,
 * while a file that already exists keeps its bits.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "server/store/Store.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The mask leaves just the nine read, write and execute bits to compare.
fs::perms AccessOf(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::all;
}

TEST(SqliteFile, ANewDatabaseAndItsLogAreTheOwnersOnlyAndAnExistingOneKeepsItsMode) {
  testsupport::ScratchFolder folder;
  fs::create_directories(folder.path());
  const fs::path made = folder.path() / "made.db";
  {
    const auto store = server::OpenStore({"sqlite:" + made.string()});
    store->DeleteAccount("nobody");  // a write, so the log exists
    EXPECT_EQ(AccessOf(made), fs::perms::owner_read | fs::perms::owner_write);
    // Checked while the store is open, since SQLite normally removes the log on the last close.
    EXPECT_EQ(AccessOf(made.string() + "-wal"), fs::perms::owner_read | fs::perms::owner_write);
  }
  const fs::path shared = folder.path() / "shared.db";
  // Copied after the store has closed, so the file is complete without its log.
  fs::copy_file(made, shared);
  fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  { const auto store = server::OpenStore({"sqlite:" + shared.string()}); }
  EXPECT_EQ(AccessOf(shared), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
