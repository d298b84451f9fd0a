/*
 * Checks how ResourceFolder::Find chooses between a folder given by the user, the source tree's
 * assets for a program in its build tree, and the share folder beside an installed program's bin.
 * The first argument is the given folder, the second the program's own; each test leaves one of
 * them empty. MakeResources writes config/settings.json, the file whose absence the errors report.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/ResourceFolder.h"
#include "tests/support/ScratchFolder.h"

using engine::ResourceFolder;
namespace fs = std::filesystem;

namespace {

void MakeResources(const fs::path& folder) {
  fs::create_directories(folder / "config");
  std::ofstream(folder / "config" / "settings.json") << "{}";
}

// An installed copy somewhere outside the build tree (the scratch folder is inside it).
class OutsidePrefix {
 public:
  OutsidePrefix() {
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "lanesong-prefix-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    fs::create_directories(path_ / "bin");
  }
  ~OutsidePrefix() { fs::remove_all(path_); }
  // The destructor deletes the folder, so a copy would delete it while the other object still uses
  // it.
  OutsidePrefix(const OutsidePrefix&) = delete;
  OutsidePrefix& operator=(const OutsidePrefix&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(ResourceFolderTest, TheFolderGivenMustHoldTheResources) {
  testsupport::ScratchFolder scratch;
  MakeResources(scratch.path() / "mine");
  fs::create_directories(scratch.path() / "empty");

  // The detour through ".." shows that the result is the canonical path, not the text that was
  // passed in.
  auto found = ResourceFolder::Find((scratch.path() / "mine" / ".." / "mine").string(), "");
  ASSERT_TRUE(found.folder) << found.error;
  EXPECT_EQ(*found.folder, fs::canonical(scratch.path() / "mine").string());

  // A given folder without the resources is refused, and the error names both the folder and the
  // missing file.
  auto refused = ResourceFolder::Find((scratch.path() / "empty").string(), "");
  EXPECT_FALSE(refused.folder);
  EXPECT_NE(refused.error.find((scratch.path() / "empty").string()), std::string::npos) << refused.error;
  EXPECT_NE(refused.error.find("config/settings.json"), std::string::npos) << refused.error;
}

TEST(ResourceFolderTest, AProgramInItsBuildTreeUsesTheSourceTreesAssets) {
  auto found = ResourceFolder::Find("", (fs::path(LANESONG_BINARY_DIR) / "app").string());
  ASSERT_TRUE(found.folder) << found.error;
  EXPECT_EQ(*found.folder, fs::canonical(fs::path(LANESONG_SOURCE_DIR) / "assets").string());
}

TEST(ResourceFolderTest, AnInstalledProgramUsesItsPrefixsShareFolderOrSaysWhereItLooked) {
  OutsidePrefix prefix;
  const std::string bin = (prefix.path() / "bin").string();
  const fs::path share = prefix.path() / "share" / "lanesong";

  auto missing = ResourceFolder::Find("", bin);
  EXPECT_FALSE(missing.folder);
  EXPECT_NE(missing.error.find(share.string()), std::string::npos) << missing.error;
  EXPECT_NE(missing.error.find("--assets"), std::string::npos) << missing.error;
  // Outside the build tree the source folder must not even be listed among the places searched.
  EXPECT_EQ(missing.error.find(LANESONG_SOURCE_DIR), std::string::npos)
      << "not a build tree: " << missing.error;

  // The same call now succeeds, so the earlier failure was not remembered.
  MakeResources(share);
  auto found = ResourceFolder::Find("", bin);
  ASSERT_TRUE(found.folder) << found.error;
  EXPECT_EQ(*found.folder, fs::canonical(share).string());
}

}  // namespace
