/*
 * Exercises the storage layer on real files in a scratch folder: atomic writes and their
 * leftovers, damaged files, typed settings, resources, build settings, object files and app
 * information. Most cases write a file by hand, call the static function under test, then check
 * its result together with what is left on disk or in the log. Settings, AppInfo, BuildSettings
 * and Resources keep process-wide state, so the fixture puts it back after each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/DamagedFile.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/JsonFields.h"
#include "platform/storage/ObjectFile.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Settings.h"
#include "tests/support/ScratchFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir); }
  // Runs before the scratch folder goes, so the settings are closed while their folder still
  // exists. Without these resets a later test in the same process would start with this one's
  // root, values and device id.
  void TearDown() override {
    Settings::Close();
    AppInfo::Reset();
    BuildSettings::Reset();
    Resources::SetRoot("assets");
  }
  // Writes directly instead of through DiskFile, so a test can plant broken or leftover files.
  // Binary mode keeps the bytes exactly as given.
  void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Takes the bytes without a check, so the file must exist and be readable.
  std::string Read(const fs::path& path) { return *DiskFile::Read(path.string()).bytes; }
  testsupport::ScratchFolder scratch;
  // Refers into "scratch", which must stay declared before it.
  const fs::path& dir = scratch.path();
};

TEST_F(StorageTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile) {
  // Nothing creates "sub" beforehand, so the first write has to make the folder itself.
  const fs::path file = dir / "sub" / "a.json";
  ASSERT_TRUE(DiskFile::WriteAtomically(file.string(), "first"));
  ASSERT_TRUE(DiskFile::WriteAtomically(file.string(), "second"));
  EXPECT_EQ(Read(file), "second");
  // Counts the folder's entries: one means that only a.json is there after two writes.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sub"), fs::directory_iterator()), 1);
}

TEST_F(StorageTest, FailedWriteKeepsThePreviousFile) {
  const fs::path file = dir / "keep.txt";
  ASSERT_TRUE(DiskFile::WriteAtomically(file.string(), "previous"));
  // A folder where the file should go makes the rename fail after the data was written.
  const fs::path blocked = dir / "blocked";
  // The child keeps the target folder from being empty, so a rename cannot replace it.
  fs::create_directories(blocked / "child");
  IoResult r = DiskFile::WriteAtomically(blocked.string(), "new");
  EXPECT_FALSE(r.ok());
  // The two entries are keep.txt and the blocked folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);  // no temp left
  EXPECT_EQ(Read(file), "previous");
}

TEST_F(StorageTest, ReadTellsMissingFromUnreadable) {
  FileReadResult missing = DiskFile::Read((dir / "none").string());
  EXPECT_TRUE(missing.missing);
  // A folder exists but cannot be read as a file, so "missing" stays false and the error says why.
  // A caller that mixed the two up could start afresh over data that is still there.
  FileReadResult folder = DiskFile::Read(dir.string());
  EXPECT_FALSE(folder.missing);
  EXPECT_FALSE(folder.bytes);
  EXPECT_FALSE(folder.error.empty());
}

TEST_F(StorageTest, StaleTemporariesOfThisFileAloneAreRemoved) {
  const fs::path file = dir / "prefs.json";
  Write(file, "{}");
  // A temporary's name is the file's name, ".saving-" and six characters. "toolong" below has
  // seven, so it does not match.
  Write(dir / "prefs.json.saving-Ab12Cd", "half");  // a save killed before its rename
  Write(dir / "prefs.json.saving-Zz99zz", "half");
  // Not temporaries of this file: kept.
  for (const char* kept : {"prefs.json.damaged-20261222-231500", "prefs.json.saving-toolong",
                           "other.json.saving-Ab12Cd", "prefs.json.backup"})
    Write(dir / kept, "keep");
  // The name fits the pattern, six characters included, but a folder is not a temporary file and
  // stays.
  fs::create_directories(dir / "prefs.json.saving-Folder");

  LogCapture log;
  EXPECT_EQ(DiskFile::RemoveStaleTemporaries(file.string()), 2);
  EXPECT_TRUE(log.Contains("interrupted save"));
  EXPECT_FALSE(fs::exists(dir / "prefs.json.saving-Ab12Cd"));
  // Eight entries were made and two removed. Left are prefs.json, the four kept files and the
  // folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 6);
  // A folder that does not exist is no error: there is nothing to remove.
  EXPECT_EQ(DiskFile::RemoveStaleTemporaries((dir / "absent" / "prefs.json").string()), 0);
}

// The three moves normally fall within one second and so get the same time stamp. The names must
// still differ, or a later copy would replace an earlier one.
TEST_F(StorageTest, DamagedFilesMovedAsideInOneSecondAreAllKept) {
  const fs::path file = dir / "USERDATA_PROFILE";
  std::set<std::string> copies;
  for (const char* content : {"first", "second", "third"}) {
    Write(file, content);
    const std::string copy = DamagedFile::MoveAside(file.string());
    ASSERT_FALSE(copy.empty());
    EXPECT_TRUE(copy.starts_with(file.string() + ".damaged-")) << copy;
    EXPECT_EQ(Read(copy), content);
    // A set drops duplicates, so a size of three proves three different names.
    copies.insert(copy);
  }
  EXPECT_EQ(copies.size(), 3u);
  EXPECT_FALSE(fs::exists(file));
  LogCapture log;
  // The third move took the file away, so this one has nothing to move: it returns an empty name
  // and logs the failure.
  EXPECT_EQ(DamagedFile::MoveAside(file.string()), "");
  EXPECT_TRUE(log.Contains("Cannot move the damaged file"));
}

TEST_F(StorageTest, CountersReadOnlyWholeNumbersInTheirRange) {
  const auto record = nlohmann::json::parse(R"({
    "ok": 42, "max": 2147483647, "over": 2147483648, "under": -2147483649, "negative": -5,
    "huge": 1e30, "fraction": 2.5, "text": "12", "flag": true, "none": null, "list": [1],
    "big64": 9223372036854775807, "over64": 18446744073709551615})");
  // The default passed below is 7, which no field holds, so an expected 7 means that the value was
  // refused.
  struct Case {
    const char* key;
    long long min;
    long long expected;
    bool logged;
  };
  constexpr long long kIntMin = std::numeric_limits<int>::min();
  // "max" is the largest int and "over" is one more, so the limit itself is still accepted. -5
  // passes with the lowest int as minimum but not with 0. An absent key gives the default
  // silently, while a present but unusable value, null included, is also logged.
  const Case cases[] = {
      {"ok", kIntMin, 42, false},     {"max", kIntMin, 2147483647, false}, {"over", kIntMin, 7, true},
      {"under", kIntMin, 7, true},    {"negative", kIntMin, -5, false},    {"negative", 0, 7, true},
      {"huge", kIntMin, 7, true},     {"fraction", kIntMin, 7, true},      {"text", kIntMin, 7, true},
      {"flag", kIntMin, 7, true},     {"none", kIntMin, 7, true},          {"list", kIntMin, 7, true},
      {"missing", kIntMin, 7, false}, {"big64", kIntMin, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.min));
    // A new capture for each case, so a line logged for an earlier key cannot count for this one.
    LogCapture log;
    EXPECT_EQ(ReadCounter<int>(record, c.key, 7, static_cast<int>(c.min)), c.expected);
    EXPECT_EQ(log.Contains(c.key), c.logged);
  }
  // The range is that of the requested type: the value refused as an int above is the largest
  // 64-bit signed number and fits here.
  EXPECT_EQ(ReadCounter<std::int64_t>(record, "big64", 0), std::numeric_limits<std::int64_t>::max());
  // 18446744073709551615 is one less than 2 to the 64th: too large for the signed type, exactly
  // the maximum of the unsigned one.
  EXPECT_EQ(ReadCounter<std::int64_t>(record, "over64", 3), 3);
  EXPECT_EQ(ReadCounter<std::uint64_t>(record, "over64", 3), std::numeric_limits<std::uint64_t>::max());
  // A record that is not an object gives the default instead of throwing.
  EXPECT_EQ(ReadCounter<int>(nlohmann::json::array(), "ok", 9), 9);
}

TEST_F(StorageTest, SettingsKeepTypesAcrossSaveAndReopen) {
  const std::string path = (dir / "settings.json").string();
  Settings::Open(path);
  Settings::SetInt("SOUND_SETTING_OPT", 0);
  Settings::SetFloat("volume", 0.5f);
  Settings::SetString("LASTSONGPLAYED", "{\"id\":3}");
  ASSERT_TRUE(Settings::Save());

  // Opening again reads the file, so the values below come from disk and not from memory.
  Settings::Open(path);
  // The default differs from the stored 0, so a lost value would show.
  EXPECT_EQ(Settings::GetInt("SOUND_SETTING_OPT", 1), 0);
  EXPECT_FLOAT_EQ(Settings::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Settings::GetString("LASTSONGPLAYED"), "{\"id\":3}");
  // A value keeps its type: other getters give their default.
  EXPECT_EQ(Settings::GetInt("volume", 7), 7);
  EXPECT_EQ(Settings::GetString("SOUND_SETTING_OPT", "x"), "x");
  EXPECT_FLOAT_EQ(Settings::GetFloat("SOUND_SETTING_OPT", 2.0f), 2.0f);

  Settings::DeleteKey("volume");
  EXPECT_FALSE(Settings::HasKey("volume"));
  EXPECT_TRUE(Settings::HasKey("SOUND_SETTING_OPT"));
  Settings::DeleteAll();
  EXPECT_FALSE(Settings::HasKey("SOUND_SETTING_OPT"));
}

TEST_F(StorageTest, ABackgroundSaveWritesTheValuesOfItsMomentAndCloseWaitsForIt) {
  const std::string path = (dir / "settings.json").string();
  Settings::Open(path);
  Settings::SetInt("started", 1);
  ASSERT_TRUE(Settings::SaveInBackground());
  // The save took its copy of the values when it was asked for, so the file gets 1 although 2 is
  // set before the flush.
  Settings::SetInt("started", 2);  // after the snapshot: not in this save
  ASSERT_TRUE(Settings::FlushSaves());
  EXPECT_NE(Read(path).find("\"started\": 1"), std::string::npos) << Read(path);

  ASSERT_TRUE(Settings::SaveInBackground());
  // No flush here: Close itself has to wait for the write, or the next Open could still read the
  // old 1.
  Settings::Close();
  Settings::Open(path);
  EXPECT_EQ(Settings::GetInt("started"), 2);

  Settings::Close();
  // With no store open there is no file to save to, so the call reports a failure.
  EXPECT_FALSE(Settings::SaveInBackground().ok());
}

TEST_F(StorageTest, SettingsStartEmptyOnADamagedFileAndSaveFailsWhenNotOpened) {
  const fs::path path = dir / "settings.json";
  // The text breaks off after a complete first entry. KeyRate is still not taken over: a damaged
  // file gives no values at all.
  Write(path, "{\"KeyRate\": 1, trunc");
  LogCapture log;
  Settings::Open(path.string());
  EXPECT_FALSE(Settings::HasKey("KeyRate"));
  EXPECT_TRUE(log.Contains("Settings store damaged"));

  Settings::Close();
  // Without an open store, values can still be set and read in memory; only saving fails.
  Settings::SetInt("a", 1);
  EXPECT_EQ(Settings::GetInt("a"), 1);
  EXPECT_FALSE(Settings::Save().ok());
}

TEST_F(StorageTest, ResourcesFindNamesWithoutExtensionAndRefuseEscapes) {
  Write(dir / "assets" / "Piano" / "60.mp3", "mp3");
  Write(dir / "assets" / "Embed" / "b.txt", "b");
  Write(dir / "assets" / "Embed" / "a.txt", "a");
  // Lies just outside the root, so the "../secret" names below point at a real file and are
  // refused for leaving the root, not for being absent.
  Write(dir / "secret.txt", "no");
  Resources::SetRoot((dir / "assets").string());

  EXPECT_EQ(Resources::Find("Piano/60"), (dir / "assets" / "Piano" / "60.mp3").string());
  // The full name with its extension works as well as the short one.
  EXPECT_EQ(Resources::LoadText("Piano/60.mp3"), "mp3");
  EXPECT_FALSE(Resources::Exists("Piano/61"));
  EXPECT_FALSE(Resources::Exists("Piano"));  // a folder is not a resource
  // "Piano/../../secret" goes down one folder and up two, so it ends outside although it starts
  // inside. The absolute path and the empty name are refused too.
  for (const char* escape : {"../secret", "../secret.txt", "Piano/../../secret", "/etc/passwd", ""})
    EXPECT_FALSE(Resources::Exists(escape)) << escape;
  // b.txt was written first, so the result is sorted by name.
  EXPECT_EQ(Resources::ListFiles("Embed"), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(Resources::ListFiles("..").empty());
}

TEST_F(StorageTest, BuildSettingsReadTheFileAndTheEnvironmentWins) {
  Write(dir / "assets" / "config" / "settings.json", R"({"contentServer": "http://a", "port": 5})");
  Resources::SetRoot((dir / "assets").string());
  // There is no Load call before this: the first Get finds config/settings.json under the resource
  // root.
  EXPECT_EQ(BuildSettings::Get("contentServer"), "http://a");
  // The file holds the number 5, which comes back as text.
  EXPECT_EQ(BuildSettings::Get("port"), "5");
  ::setenv("LANESONG_SETTING_contentServer", "http://b", 1);
  // The file's value was already read once, so the environment is looked up at each Get and not
  // only at loading.
  EXPECT_EQ(BuildSettings::Get("contentServer"), "http://b");
  ::unsetenv("LANESONG_SETTING_contentServer");

  LogCapture log;
  EXPECT_EQ(BuildSettings::Get("noSuchKey"), "");
  EXPECT_EQ(log.Count("Build setting is missing: noSuchKey"), 1);
  EXPECT_FALSE(BuildSettings::Load((dir / "none.json").string()).ok());
}

TEST_F(StorageTest, ShippedBuildSettingsHoldKeysOfTheRightForm) {
  // Reads the file of the source tree rather than one made by the test. For the keys only length
  // and alphabet are checked, so a new value of the same form passes.
  ASSERT_TRUE(BuildSettings::Load(std::string(LANESONG_SOURCE_DIR) + "/assets/config/settings.json"));
  for (const char* key : {"noteFileKey", "noteFileIv"}) {
    const std::string hex = BuildSettings::Get(key);
    // 32 hexadecimal digits make 16 bytes; capital letters are not accepted.
    EXPECT_EQ(hex.size(), 32u) << key;
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
  }
  const std::string vcl = BuildSettings::Get("textStoreKey");
  EXPECT_EQ(vcl.size(), 20u);
  EXPECT_EQ(vcl.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
            std::string::npos);
  EXPECT_EQ(BuildSettings::Get("contentServer"), "http://127.0.0.1:8080");
}

TEST_F(StorageTest, ObjectFileTellsMissingDamagedAndOk) {
  const std::string path = (dir / "USERDATA_PROFILE").string();
  EXPECT_EQ(ObjectFile::Read(path).status, ObjectFileRead::Status::Missing);
  ASSERT_TRUE(ObjectFile::Write(path, "Song", {{"id", 3}}));
  ObjectFileRead ok = ObjectFile::Read(path);
  ASSERT_EQ(ok.status, ObjectFileRead::Status::Ok);
  EXPECT_EQ(ok.type, "Song");
  EXPECT_EQ(ok.data["id"], 3);

  // In turn: text cut off in the middle, an array instead of an object, an object without a type,
  // and an empty file. The empty file exists, so it is damaged and not missing.
  for (const char* damaged : {"{\"type\":\"Song\",\"da", "[1,2]", "{\"data\":{}}", ""}) {
    Write(path, damaged);
    ObjectFileRead r = ObjectFile::Read(path);
    EXPECT_EQ(r.status, ObjectFileRead::Status::Damaged) << damaged;
    EXPECT_FALSE(r.error.empty());
  }
}

TEST_F(StorageTest, AppInfoKeepsTheDeviceIdAcrossRunsAndReadsTheLanguage) {
  AppInfo::SetDataFolder((dir / "data").string());
  const std::string id = AppInfo::DeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(fs::exists(dir / "data" / "device_id"));
  // Forgets the id held in memory, so the equal id below must have been read from the device_id
  // file.
  AppInfo::Reset();
  AppInfo::SetDataFolder((dir / "data").string());
  EXPECT_EQ(AppInfo::DeviceId(), id);
  EXPECT_FALSE(AppInfo::Version().empty());

  struct Case {
    const char* lcAll;
    const char* lang;
    const char* language;
  };
  // LC_ALL wins over LANG when it is not empty, so "de_DE@euro" gives German despite vi_VN.
  // Whatever follows "." or "@" is ignored. Chinese is the one language here that needs the region
  // as well: CN is simplified, TW traditional. LC_MESSAGES is emptied in the loop so that the
  // tester's own locale cannot decide.
  for (const Case& c : {Case{"", "vi_VN.UTF-8", "Vietnamese"}, Case{"de_DE@euro", "vi_VN", "German"},
                        Case{"", "C.UTF-8", "Unknown"}, Case{"", "", "Unknown"}, Case{"", "POSIX", "Unknown"},
                        Case{"", "nn_NO.UTF-8", "Norwegian"}, Case{"", "hr_HR", "SerboCroatian"},
                        Case{"", "zh_CN.UTF-8", "ChineseSimplified"}, Case{"", "zh_TW", "ChineseTraditional"},
                        Case{"", "xx_YY", "Unknown"}}) {
    ::setenv("LC_ALL", c.lcAll, 1);
    ::setenv("LC_MESSAGES", "", 1);
    ::setenv("LANG", c.lang, 1);
    EXPECT_EQ(AppInfo::DeviceLanguage(), c.language) << c.lcAll << " " << c.lang;
  }
}

TEST_F(StorageTest, OpenUrlRefusesOtherSchemesAndOnlyLogsWhenHeadless) {
  // With this set, an accepted address is logged and counts as opened, so the test starts no
  // browser.
  AppInfo::SetHeadless(true);
  LogCapture log;
  EXPECT_TRUE(AppInfo::OpenURL("https://example.org/privacy"));
  EXPECT_TRUE(log.Contains("https://example.org/privacy"));
  // A local file outside the resources, text without any scheme, and a script: each must be
  // refused, not just logged.
  for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)"})
    EXPECT_FALSE(AppInfo::OpenURL(bad).ok()) << bad;
}

TEST_F(StorageTest, OpenUrlOpensAFileAddressOnlyForAFileOfTheResourcesFolder) {
  AppInfo::SetHeadless(true);
  Write(dir / "assets" / "pages" / "my page.html", "<p>hi</p>");
  Write(dir / "outside.html", "<p>not ours</p>");
  Resources::SetRoot((dir / "assets").string());
  // A file address needs an absolute path, and the scratch path might be relative.
  const std::string root = "file://" + fs::absolute(dir).string();
  // The check applies to the decoded and resolved path. "pages/../pages" stays inside and opens;
  // "%2e%2e/.." decodes to two steps up and reaches outside.html, which exists but is not a
  // resource. "%00" would put a zero byte into the name, where C functions stop reading. In the
  // last case "assets" stands in the host's place.
  const std::pair<std::string, bool> cases[] = {
      {root + "/assets/pages/my%20page.html", true},
      {root + "/assets/pages/my page.html", true},
      {root + "/assets/pages/../pages/my%20page.html", true},
      {root + "/outside.html", false},
      {root + "/assets/pages/%2e%2e/../outside.html", false},
      {root + "/assets/pages", false},  // a folder
      {root + "/assets/pages/missing.html", false},
      {root + "/assets/pages/my%2", false},  // a broken escape
      {root + "/assets/pages/my%00page.html", false},
      {"file://assets/pages/my%20page.html", false},  // not an absolute path
  };
  for (const auto& [url, opens] : cases) EXPECT_EQ(AppInfo::OpenURL(url).ok(), opens) << url;
}

}  // namespace
