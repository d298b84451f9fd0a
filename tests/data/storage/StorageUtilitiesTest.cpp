/*
 * Checks the storage helpers: saving and loading typed JSON files, file name extensions, note file
 * encryption, version comparison and the two-level dictionary. The file tests work in a scratch
 * folder that the fixture sets as the app's data folder, so relative names given to FileHelper
 * land there. The last two groups need no folder and are plain tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/records/SongDataModel.h"
#include "data/storage/EncryptHelper.h"
#include "data/storage/FileHelper.h"
#include "data/storage/MultiKeyDictionary.h"
#include "data/storage/SAExtension.h"
#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "tests/support/ScratchFolder.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The data folder and build settings are shared by the whole process, so they are set before each
// test and reset after it. TearDown runs before the members are destroyed, so the app stops
// pointing at the scratch folder first.
class StorageUtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AppInfo::SetDataFolder(dir.string());
    engine::BuildSettings::Load(std::string(LANESONG_SOURCE_DIR) + "/assets/config/settings.json");
  }
  void TearDown() override {
    engine::AppInfo::Reset();
    engine::BuildSettings::Reset();
  }
  testsupport::ScratchFolder scratch;
  // Refers into scratch, so it must stay declared after it, since members are initialised in order
  // of declaration.
  const fs::path& dir = scratch.path();
};

TEST_F(StorageUtilitiesTest, SavedSongListLoadsBackWhole) {
  // The second song is left at its defaults, so absent fields have to survive the round trip as
  // well as filled ones.
  std::vector<SongDataModel> songs = {SongDataModel(1, "A", "B", "free", 0, "hot", "a.mid", ""),
                                      SongDataModel()};
  songs[0].SetPart("0;30", "1;2");
  // Nothing has made "lists" yet, so the save must create the folder itself.
  FileHelper::SaveObjectToLocal(songs, "lists/songlist.txt");
  EXPECT_TRUE(FileHelper::ExistsFile("lists/songlist.txt"));
  EXPECT_TRUE(FileHelper::ExistsDiretory("lists"));
  EXPECT_EQ(FileHelper::LoadObjectFromLocal<std::vector<SongDataModel>>("lists/songlist.txt",
                                                                        engine::file_limits::kCatalogue),
            songs);
}

TEST_F(StorageUtilitiesTest, LoadTellsMissingFromOtherTypeFromDamaged) {
  constexpr engine::FileLimit kLimit = engine::file_limits::kPlayerRecord;
  engine::LogCapture log;
  // A missing file is no error: the result is empty and the log names the full path. The cases
  // after this one throw instead.
  EXPECT_FALSE(FileHelper::LoadObjectFromLocal<SongDataModel>("USERDATA_PROFILE", kLimit));
  EXPECT_TRUE(log.Contains("USERDATA_PROFILE can not be found: " + (dir / "USERDATA_PROFILE").string()));

  FileHelper::SaveObjectToLocal(SongDataModel(), "song");
  // The file names the type it was saved as, so one song cannot be read back as a list of songs.
  EXPECT_THROW(FileHelper::LoadObjectFromLocal<std::vector<SongDataModel>>("song", kLimit), StorageError);

  // Cut off in the middle of the JSON. The temporary stream closes at the end of the statement, so
  // the text is on disk before the load.
  std::ofstream(dir / "song", std::ios::trunc) << "{\"type\":\"SongDataModel\",\"data\":{\"id\":";
  EXPECT_THROW(FileHelper::LoadObjectFromLocal<SongDataModel>("song", kLimit), StorageError);
  std::ofstream(dir / "song", std::ios::trunc) << R"({"type":"SongDataModel","data":{"id":"x"}})";
  // Here the JSON and the type name are good and only the id has the wrong type. The catch is
  // written out because the kind of the error matters, not just its class.
  try {
    FileHelper::LoadObjectFromLocal<SongDataModel>("song", kLimit);
    ADD_FAILURE() << "no error";
  } catch (const StorageError& e) {
    EXPECT_EQ(e.kind(), StorageError::Kind::DamagedFile);
  }
}

TEST_F(StorageUtilitiesTest, SaveIntoAPlaceThatCannotHoldTheFileRaises) {
  // The target name is already a folder, and the child keeps it from being empty, so a plain
  // remove could not clear it out of the way.
  fs::create_directories(dir / "taken" / "child");
  EXPECT_THROW(FileHelper::SaveObjectToLocal(SongDataModel(), "taken"), StorageError);
  EXPECT_TRUE(fs::is_directory(dir / "taken" / "child"));
}

TEST_F(StorageUtilitiesTest, GetExtensionOfTheLastSegment) {
  // Only the last path segment counts: the dot in "a.b/c" belongs to a folder, so there is no
  // extension.
  for (auto [name, extension] : std::vector<std::pair<std::string, std::string>>{{"songs/a.inc", ".inc"},
                                                                                 {"a.b/c", ""},
                                                                                 {"x.mid", ".mid"},
                                                                                 {"noext", ""},
                                                                                 {"dir.d/f.json", ".json"}})
    EXPECT_EQ(FileHelper::GetExtension(name), extension) << name;
}

TEST_F(StorageUtilitiesTest, NoteFileDecryptionKeepsLengthAndPadding) {
  const EncryptHelper::Bytes midi = {'M', 'T', 'h', 'd', 0,   0,   0,   6,   0, 1,
                                     0,   1,   0,   96,  'M', 'T', 'r', 'k', 0};
  const EncryptHelper::Bytes encrypted = EncryptHelper::Encrypt(midi);
  // The 19 bytes are padded to 32.
  ASSERT_EQ(encrypted.size(), 32u);
  const EncryptHelper::Bytes decrypted = EncryptHelper::Decrypt(encrypted);
  ASSERT_EQ(decrypted.size(), 32u);
  EXPECT_TRUE(std::equal(midi.begin(), midi.end(), decrypted.begin()));
  // Decryption does not strip the padding, so a caller gets 32 bytes back, the last 13 of them
  // zero, and must cope with zeros after the real data.
  EXPECT_TRUE(std::all_of(decrypted.begin() + midi.size(), decrypted.end(), [](auto b) { return b == 0; }));
  EXPECT_THROW(EncryptHelper::Decrypt(EncryptHelper::Bytes(20, 1)), StorageError);
}

TEST(VersionCompareTest, ComparesComponentByComponent) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  // Components compare as numbers, so 1.10 is above 1.9 and 1.00 equals 1.0. Text components
  // ignore case. When one version runs out first, the longer one is greater, even if the extra
  // component is 0.
  for (const Case& c : {Case{"1.10", "1.9", 1}, Case{"1.9", "1.10", -1}, Case{"1.0.2", "1.0.10", -1},
                        Case{"1.0", "1.00", 0}, Case{"2.0-beta", "2.0-Beta", 0}, Case{"1.2", "1.2.0", -1},
                        Case{"1.2.0", "1.2", 1}, Case{"1.a", "1.b", -1}, Case{"1.4.2", "1.4.2", 0}}) {
    EXPECT_EQ(SAExtension::CompareVersionStrings(c.a, c.b), c.result) << c.a << " vs " << c.b;
  }
  EXPECT_TRUE(SAExtension::IsGreaterThanOrSame("1.0", "1.00"));
  EXPECT_FALSE(SAExtension::IsGreaterThanOrSame("1.2", "1.2.0"));
}

TEST(MultiKeyDictionaryTest, IndexCreatesTheInnerDictionary) {
  MultiKeyDictionary<std::string, int, float> d;
  // Asking must not create anything, unlike the index operator below, which adds an empty inner
  // dictionary even when only read, as with "b".
  EXPECT_FALSE(d.ContainsKey("a", 1));
  d["a"][1] = 2.0f;
  EXPECT_TRUE(d.ContainsKey("a", 1));
  EXPECT_FALSE(d.ContainsKey("a", 2));
  EXPECT_TRUE(d["b"].empty());
}

}  // namespace
