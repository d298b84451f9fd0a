/*
 * Builds small zips with libzip, installs them as sample packs and checks both the returned
 * verdict and what is on disk. Each zip is written to a scratch file, read back as bytes and
 * deleted, so that any file found later outside the pack came from the install. The table tests
 * remove the data folder after each case, since a pack left by one case would hide the failure of
 * the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "songs/samples/SamplePackFolder.h"
#include "songs/samples/zipit.h"
#include "tests/support/ScratchFolder.h"

namespace game {
namespace {

struct Entry {
  std::string name;
  std::string bytes;
  // A plain file unless a case says otherwise; the file type bits are what turn an entry into a
  // link or a FIFO.
  mode_t mode = S_IFREG | 0644;
};

// A zip made by libzip in a scratch file, returned as bytes.
std::vector<std::uint8_t> MakeZip(const std::filesystem::path& scratch, const std::vector<Entry>& entries) {
  std::filesystem::create_directories(scratch);
  const std::string path = (scratch / "pack.zip").string();
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const Entry& e : entries) {
    // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so the
    // entries must live until then.
    zip_source_t* source = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    EXPECT_GE(index, 0) << e.name;
    // Zips made on Unix keep the file mode in the upper 16 bits of the external attributes, hence
    // the shift.
    zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(e.mode) << 16);
  }
  EXPECT_EQ(zip_close(archive), 0);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  return bytes;
}

class SamplePackFolderTest : public ::testing::Test {
 protected:
  std::filesystem::path Data() const { return scratch.path() / "data"; }
  std::filesystem::path Pack(const std::string& id) const { return Data() / "Samples" / id; }
  // Everything under the scratch folder but the given pack, to show nothing else was written.
  std::vector<std::string> StrayFiles() const {
    // Only files are reported, so empty folders left behind go unnoticed. The path filter is fixed
    // to the id "strings", which the tests use for their valid packs.
    std::vector<std::string> stray;
    for (const auto& e : std::filesystem::recursive_directory_iterator(scratch.path()))
      if (!e.is_directory() && e.path().string().find("/Samples/strings/") == std::string::npos)
        stray.push_back(e.path().string());
    return stray;
  }
  testsupport::ScratchFolder scratch;
};

// The folder entry "doc/" is no sample, yet it must not stop the pack from being installed.
TEST_F(SamplePackFolderTest, AGoodPackIsPlacedWhole) {
  const auto zip =
      MakeZip(scratch.path() / "zips", {{"60.mp3", "sixty"}, {"61.mp3", "sixty-one"}, {"doc/", ""}});
  ASSERT_TRUE(SamplePackFolder::Install(zip, Data().string(), "strings"));
  std::ifstream in(Pack("strings") / "60.mp3");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "sixty");
  EXPECT_TRUE(StrayFiles().empty());
}

// An entry with an unusable name or type is skipped and the pack still installs if a sample
// remains, here 60.mp3. With no sample left at the top level, or with one entry over the size
// limit, the whole pack is refused.
TEST_F(SamplePackFolderTest, HostilePacksLeaveNoPackFolderAndWriteNothingOutside) {
  const std::string big(5u << 20, 'x');
  const struct {
    const char* what;
    std::vector<Entry> entries;
    bool installed;
  } cases[] = {
      {"parent segments", {{"../x.mp3", "x"}, {"60.mp3", "ok"}}, true},
      {"absolute", {{"/tmp/x.mp3", "x"}, {"60.mp3", "ok"}}, true},
      {"backslash parent", {{"..\\x.mp3", "x"}, {"60.mp3", "ok"}}, true},
      {"drive letter", {{"C:x.mp3", "x"}, {"60.mp3", "ok"}}, true},
      {"a link", {{"link.mp3", "/etc/passwd", S_IFLNK | 0777}, {"60.mp3", "ok"}}, true},
      {"a FIFO", {{"fifo.mp3", "", S_IFIFO | 0644}, {"60.mp3", "ok"}}, true},
      {"samples in a folder", {{"piano/60.mp3", "x"}}, false},
      {"nothing but hostile names", {{"../60.mp3", "x"}}, false},
      {"one entry too large", {{"60.mp3", big}}, false},
  };
  for (const auto& c : cases) {
    const auto zip = MakeZip(scratch.path() / "zips", c.entries);
    EXPECT_EQ(SamplePackFolder::Install(zip, Data().string(), "strings"), c.installed) << c.what;
    EXPECT_EQ(std::filesystem::exists(Pack("strings")), c.installed) << c.what;
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(StrayFiles().empty()) << c.what << ": " << StrayFiles().front();
    std::filesystem::remove_all(Data());
  }
}

// Runs of one letter deflate to a few bytes, so these cases would pass if compressed sizes were
// counted. The limits are inclusive: 100 bytes in an entry and 150 in total are accepted, 101 and
// 151 are not, and a fourth entry exceeds the limit of three.
TEST_F(SamplePackFolderTest, LimitsCountInflatedBytes) {
  UnpackLimits small{.maxEntries = 3, .maxEntryBytes = 100, .maxTotalBytes = 150};
  const struct {
    const char* what;
    std::vector<Entry> entries;
    bool installed;
  } cases[] = {
      {"within", {{"60.mp3", std::string(100, 'a')}, {"61.mp3", std::string(50, 'b')}}, true},
      {"entry over", {{"60.mp3", std::string(101, 'a')}}, false},
      {"total over", {{"60.mp3", std::string(100, 'a')}, {"61.mp3", std::string(51, 'b')}}, false},
      {"entries over", {{"60.mp3", "a"}, {"61.mp3", "b"}, {"62.mp3", "c"}, {"63.mp3", "d"}}, false},
  };
  for (const auto& c : cases) {
    const auto zip = MakeZip(scratch.path() / "zips", c.entries);
    EXPECT_EQ(SamplePackFolder::Install(zip, Data().string(), "strings", small), c.installed) << c.what;
    EXPECT_EQ(std::filesystem::exists(Pack("strings")), c.installed) << c.what;
    std::filesystem::remove_all(Data());
  }
}

TEST_F(SamplePackFolderTest, DamagedZipsAndBadIdsYieldNoPack) {
  auto zip = MakeZip(scratch.path() / "zips", {{"60.mp3", std::string(3000, 'a')}, {"61.mp3", "b"}});
  // The cut loses the record at the end of a zip through which its directory is found.
  const std::vector<std::uint8_t> truncated(zip.begin(), zip.begin() + static_cast<long>(zip.size() / 2));
  EXPECT_FALSE(SamplePackFolder::Install(truncated, Data().string(), "strings"));
  // The change goes into a copy because the id cases below need the good zip: there only the id
  // can be the cause of a refusal.
  auto corrupt = zip;
  corrupt[40] ^= 0xff;  // inside the first entry's data: its CRC no longer matches
  EXPECT_FALSE(SamplePackFolder::Install(corrupt, Data().string(), "strings"));
  EXPECT_FALSE(std::filesystem::exists(Pack("strings")));
  // The last id is built with its length, since a plain literal would end at the null character
  // and become the valid id "a".
  for (const std::string& id : std::vector<std::string>{"", ".", "..", "a/b", "a\\b", std::string("a\0b", 3)})
    EXPECT_FALSE(SamplePackFolder::Install(zip, Data().string(), id)) << id;
  // An id such as ".." would place files beside the Samples folder, where this check finds them.
  EXPECT_TRUE(StrayFiles().empty());
}

}  // namespace
}  // namespace game
