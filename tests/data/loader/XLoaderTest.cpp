/*
 * Tests the loader that delivers a file by address from the device store, a built-in copy or a
 * download, and the store's own saving, naming and encryption. Downloads use file addresses into a
 * scratch folder that plays the server, so a test changes the server by writing or removing files.
 * Deliveries and errors are gathered in two lists in order of arrival. Stored copies arrive during
 * the Load call itself, while downloads need stepped frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/loader/XLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/BuildSettings.h"
#include "platform/storage/Resources.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StepUntil.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Keeps the source beside the value, since the same text may come from the store or a download.
// The defaulted comparison lets whole lists be checked at once, order included.
struct Delivery {
  std::string value;
  std::string source;
  bool operator==(const Delivery&) const = default;
};

class XLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "server");
    fs::create_directories(root / "assets" / "Embed");
    engine::Engine::Reset();
    engine::AppInfo::SetDataFolder((root / "data").string());
    engine::Resources::SetRoot((root / "assets").string());
    engine::BuildSettings::Load(std::string(LANESONG_SOURCE_DIR) + "/assets/config/settings.json");
  }
  // These settings are process-wide, so they are put back for whichever test runs next in the same
  // program.
  void TearDown() override {
    engine::Engine::Reset();
    engine::AppInfo::Reset();
    engine::BuildSettings::Reset();
    engine::Resources::SetRoot("assets");
  }
  XLoader* CreateLoader() { return engine::GameObject::Create("XLoader")->AddComponent<XLoader>(); }
  void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string ServerUrl(const std::string& name) { return "file://" + (root / "server" / name).string(); }

  // T chooses the loader's rule as well as the value type: text is served from the store alone
  // once it is there, while bytes are delivered from the store and downloaded again. Both are
  // copied into a string so that one list can hold them.
  template <class T>
  void Load(const std::string& path) {
    XLoader::Load<T>(
        path,
        [this](const T& value, const std::string& source) {
          delivered.push_back({std::string(value.begin(), value.end()), source});
        },
        [this](const std::string& message) { errors.push_back(message); });
  }
  // Steps frames until `count` reports came in.
  void StepUntilReports(std::size_t count) {
    testsupport::StepUntil([&] { return delivered.size() + errors.size() >= count; },
                           testsupport::StepLimit::OtherThread());
  }
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
  }

  testsupport::ScratchFolder scratch;
  // Refers into scratch, so scratch must stay declared above it: members are built in order of
  // declaration.
  const fs::path& root = scratch.path();
  std::vector<Delivery> delivered;
  std::vector<std::string> errors;
};

TEST_F(XLoaderTest, WithoutALoaderReportsInstanceIsNull) {
  // No loader component exists yet. The error comes back within the call, so no frame is stepped.
  Load<std::string>(ServerUrl("localization.txt"));
  EXPECT_EQ(errors, (std::vector<std::string>{"Instance is null!"}));
}

TEST_F(XLoaderTest, EmptyPathAndPathWithoutFileNameAreReported) {
  CreateLoader();
  Load<std::string>("");
  // The address ends in a slash, which leaves nothing to name the stored file by.
  Load<std::string>("http://host/data/");
  EXPECT_EQ(errors, (std::vector<std::string>{"Path is empty!", "File name is empty!"}));
}

TEST_F(XLoaderTest, DownloadedTextIsStoredAndThenServedFromTheDeviceOnly) {
  CreateLoader();
  Write(root / "server" / "localization.txt", "v1");
  Load<std::string>(ServerUrl("localization.txt"));
  StepUntilReports(1);
  EXPECT_EQ(delivered, (std::vector<Delivery>{{"v1", "online"}}));
  EXPECT_TRUE(XLoader::Exists("localization.txt"));

  delivered.clear();
  fs::remove(root / "server" / "localization.txt");  // a request would now fail
  Load<std::string>(ServerUrl("localization.txt"));
  // Thirty frames give an unwanted request time to fail and show up in errors.
  StepFrames(30);
  EXPECT_EQ(delivered, (std::vector<Delivery>{{"v1", "cache"}}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(XLoaderTest, StoredBytesAreDeliveredThenDownloadedAgain) {
  CreateLoader();
  XLoader::SaveFile(XLoader::Bytes{'o', 'l', 'd'}, "pack.bin");
  Write(root / "server" / "pack.bin", "new");
  Load<XLoader::Bytes>(ServerUrl("pack.bin"));
  // The stored copy is already here before a frame has run, and the download follows as a second
  // delivery.
  EXPECT_EQ(delivered, (std::vector<Delivery>{{"old", "cache"}}));
  // The count takes in the reports so far, so 2 means the cached delivery plus the download.
  StepUntilReports(2);
  EXPECT_EQ(delivered, (std::vector<Delivery>{{"old", "cache"}, {"new", "online"}}));
  EXPECT_EQ(XLoader::LoadFile("pack.bin"), (XLoader::Bytes{'n', 'e', 'w'}));
}

TEST_F(XLoaderTest, FailedAndEmptyDownloadsReportAndKeepTheStoredFile) {
  CreateLoader();
  XLoader::SaveFile(XLoader::Bytes{'o', 'k'}, "empty.bin");
  Write(root / "server" / "empty.bin", "");
  Load<XLoader::Bytes>(ServerUrl("absent.bin"));
  Load<XLoader::Bytes>(ServerUrl("empty.bin"));
  // Three reports are due: the stored copy of empty.bin and one error for each address. An empty
  // body counts as a failure, so it must not replace the stored file.
  StepUntilReports(3);
  EXPECT_EQ(delivered, (std::vector<Delivery>{{"ok", "cache"}}));
  // The two downloads may finish in either order. Sorted, the absent.bin message comes first,
  // because a line break sorts before a space.
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors,
            (std::vector<std::string>{"Download file error:\n" + ServerUrl("absent.bin"),
                                      "Download file error: result is null!\n" + ServerUrl("empty.bin")}));
  EXPECT_EQ(XLoader::LoadFile("empty.bin"), (XLoader::Bytes{'o', 'k'}));
}

TEST_F(XLoaderTest, BuiltInCopyIsStoredOnFirstUse) {
  // Written before the loader is created, since the loader has its list of built-in items straight
  // after creation.
  Write(root / "assets" / "Embed" / "songlist_global_v2.txt", "id\tsongName\n1\tA\n");
  XLoader* loader = CreateLoader();
  ASSERT_EQ(loader->embedItems.size(), 1u);
  EXPECT_EQ(loader->TryGetEmbedData("SONGLIST_GLOBAL_V2.TXT"), nullptr);  // names match exactly
  ASSERT_NE(loader->TryGetEmbedData("songlist_global_v2.txt"), nullptr);
  EXPECT_EQ(loader->TryGetEmbedData("songlist_global_v2.txt")->text(), "id\tsongName\n1\tA\n");

  // Looking up a built-in item doesn't store it. The Load below does, and then serves it as
  // "cache" with no file on the server.
  EXPECT_FALSE(XLoader::Exists("songlist_global_v2.txt"));
  Load<std::string>(ServerUrl("songlist_global_v2.txt"));
  EXPECT_EQ(delivered, (std::vector<Delivery>{{"id\tsongName\n1\tA\n", "cache"}}));
  EXPECT_TRUE(XLoader::Exists("songlist_global_v2.txt"));
}

TEST_F(XLoaderTest, EncryptedStoreReadsBackAsciiAndMarksOtherCharacters) {
  const std::string json = R"({"show_ads":true,"title":"Ca khúc 🎵"})";
  XLoader::SaveFile(json, "remote_config.txt", true);
  std::ifstream in(XLoader::GetLocalPath("remote_config.txt"));
  const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(onDisk.find("show_ads"), std::string::npos);
  EXPECT_EQ(onDisk.find('\n'), std::string::npos);
  // Each character outside ASCII comes back as one question mark, however many bytes it had: two
  // for ú, four for the emoji. Text that must survive whole has to be ASCII before it is saved
  // this way.
  EXPECT_EQ(XLoader::LoadFile("remote_config.txt", true), R"({"show_ads":true,"title":"Ca kh?c ?"})");

  XLoader::SaveFile(std::string(R"({"plain":1})"), "remote_config.txt", false);
  // A plain file read as encrypted gives an empty string, as does a wrong key, so callers must
  // treat empty as a failed read.
  EXPECT_EQ(XLoader::LoadFile("remote_config.txt", true), "");
  EXPECT_EQ(XLoader::Decrypt(XLoader::Encrypt("abc", "key-one"), "key-two"), "");
}

TEST_F(XLoaderTest, FileNamesAreValidated) {
  struct Case {
    const char* name;
    const char* validated;
  };
  // Slashes are dropped, so ../../etc/passwd becomes the single name ....etcpasswd and can't leave
  // the folder. A question mark turns into an underscore, while = and & vanish: ?v=2&lang=vi
  // becomes _v2langvi. A name may end up empty.
  for (const Case& c :
       {Case{"localization.txt", "localization.txt"}, Case{" a b.txt ", "ab.txt"},
        Case{"list.txt?v=2&lang=vi", "list.txt_v2langvi"}, Case{"../../etc/passwd", "....etcpasswd"},
        Case{"bài_hát.txt", "bi_ht.txt"}, Case{"/:-&=", ""}}) {
    EXPECT_EQ(XLoader::ValidateFileName(c.name), c.validated) << c.name;
  }
  engine::LogCapture log;
  // A name that validates to nothing yields no value at all, unlike the empty string for
  // unreadable encrypted text.
  EXPECT_FALSE(XLoader::LoadFile("///", false));
  EXPECT_TRUE(log.Contains("-----> LoadFile error: "));
}

TEST_F(XLoaderTest, SaveFailureIsLoggedAndNotRaised) {
  // A folder with something in it takes the file's name, so the save can neither open nor replace
  // it.
  fs::create_directories(root / "data" / "taken.txt" / "child");
  engine::LogCapture log;
  XLoader::SaveFile(std::string("x"), "taken.txt", false);
  EXPECT_EQ(log.Count("Save file error: ", engine::LogLevel::Error), 1);
}

}  // namespace
