// Outside files and saved files as an attacker or a careless user leaves them: every reader gives a
// value or a clear message naming the file, never blocks, never reads past its limit, and a saved
// file it cannot read is kept aside, never lost.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/ByteSize.h"
#include "platform/core/Log.h"
#include "platform/storage/DiskFile.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/ObjectFile.h"
#include "platform/storage/Settings.h"
#include "tests/support/ScratchFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The limit is inclusive, 1024 bytes pass and 1025 do not, and the text ends the message: "the 1
// KiB limit for note files".
constexpr FileLimit kSmallLimit{1024, "note files"};

class HostileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir); }
  // The settings store is process-wide. It is closed here because TearDown runs before the
  // fixture's members, and with them the scratch folder, are destroyed.
  void TearDown() override { Settings::Close(); }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file when Write returns. Binary mode keeps them exactly as given.
  void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // A file that cannot be opened gives an empty text and no failure of its own.
  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Matches by prefix, as the rest of a copy's name is not known beforehand. The folder is listed
  // in no particular order, so the caller checks the count before using an entry.
  std::vector<fs::path> DamagedCopies(const std::string& name) const {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().starts_with(name + ".damaged-")) copies.push_back(entry.path());
    return copies;
  }
  testsupport::ScratchFolder scratch;
  // Refers into `scratch` and must stay declared after it, because members are initialized in the
  // order of their declaration.
  const fs::path& dir = scratch.path();
};

TEST_F(HostileFilesTest, ReaderRefusesWhatIsNoRegularFileOrOverItsLimitWithoutBlocking) {
  const fs::path fifo = dir / "pipe.mid";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody ever writes: an open for reading would block
  // A socket path must fit 108 bytes.
  const fs::path socketPath = fs::temp_directory_path() / ("lanesong-" + std::to_string(::getpid()) + ".mid");
  // bind fails when the path already exists, so a socket file left by an earlier process with the
  // same id is removed first.
  fs::remove(socketPath);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, because strcpy also copies the terminating zero.
  ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  // Binding is enough to make the socket appear as a file. Nobody has to listen, as the reader is
  // to refuse it by its type.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_directories(dir / "folder.mid");
  // The reader has to judge what a link leads to: the expected message calls this one a folder.
  fs::create_symlink(dir / "folder.mid", dir / "link-to-folder.mid");
  Write(dir / "over.mid", std::string(1025, 'x'));
  Write(dir / "limit.mid", std::string(1024, 'x'));
  Write(dir / "empty.mid", "");

  struct Case {
    fs::path path;
    std::string error;  // the empty text: read
    std::size_t size;
  };
  // /dev/zero would deliver bytes without end and /dev/null none at all, yet both are refused for
  // being devices and not for their content. The last path goes through a regular file as if it
  // were a folder, which is reported like a file that does not exist.
  const Case cases[] = {
      {dir / "folder.mid", "folder.mid is a folder, not a file", 0},
      {dir / "link-to-folder.mid", "link-to-folder.mid is a folder, not a file", 0},
      {fifo, "pipe.mid is a FIFO, not a file", 0},
      {socketPath, socketPath.string() + " is a socket, not a file", 0},
      {"/dev/zero", "/dev/zero is a device, not a file", 0},
      {"/dev/null", "/dev/null is a device, not a file", 0},
      {dir / "over.mid", "over.mid is larger than the 1 KiB limit for note files", 0},
      {dir / "limit.mid", "", 1024},
      {dir / "empty.mid", "", 0},
      // A file that tells no size and would go on: read to the limit, then refused.
      {"/proc/self/maps", "maps is larger than the 1 KiB limit for note files", 0},
      {dir / "absent.mid", "No such file: " + (dir / "absent.mid").string(), 0},
      {dir / "empty.mid" / "below", "No such file", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const FileReadResult read = DiskFile::Read(c.path.string(), kSmallLimit);
    if (c.error.empty()) {
      ASSERT_TRUE(read.bytes) << read.error;
      EXPECT_EQ(read.bytes->size(), c.size);
    } else {
      EXPECT_FALSE(read.bytes);
      EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
      // The flag must agree with the message in both directions: set when the limit was exceeded,
      // and clear for folders, devices and absent files, so a caller can tell the cases apart
      // without reading the text.
      EXPECT_EQ(read.tooLarge, c.error.find("larger") != std::string::npos);
    }
  }
  ::close(sock);
  // Closing a socket leaves its file behind, and this one lies outside the scratch folder.
  fs::remove(socketPath);
}

TEST_F(HostileFilesTest, JsonReaderGivesAValueOrAMessageForAnyText) {
  // None of these brackets is closed, so the text is also malformed. The message about depth shows
  // that the nesting is noticed before the missing end.
  const std::string deep(100000, '[');
  // Well-formed for any number of levels, so 64 and 65 differ in depth alone and mark the exact
  // border.
  const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // a fragment; the empty text: accepted
  };
  // Brackets inside a text are no nesting, so 100000 of them pass, also with an escaped quote
  // after them. The text with a NUL needs its length of 9 spelled out, because a plain C string
  // would end at the NUL. The seven characters of {"a":1} take offsets 0 to 6, which puts the NUL
  // at 7. Closers without openers must not upset the depth count and end as an ordinary parse
  // error.
  const Case cases[] = {
      {"64 levels", nested(64), ""},
      {"65 levels", nested(65), "nested deeper than 64 levels"},
      {"100000 open brackets", deep, "nested deeper than 64 levels"},
      {"brackets inside a text", "[\"" + deep + "\\\"\"]", ""},
      {"objects nested too deep", std::string(70, '{') + "", "nested deeper"},
      {"empty", "", "parse_error"},
      {"garbage", "\x01\x02not json at all", "parse_error"},
      {"truncated", "{\"diamond\": 5, \"songs\": [1, 2", "parse_error"},
      {"not UTF-8", "{\"name\": \"\xff\xfe\"}", "parse_error"},
      {"number too large", "[1e400]", "number overflow"},
      {"NUL inside", std::string("{\"a\":1}\0{", 9), "a NUL byte at offset 7"},
      {"zeros after a crash", std::string(16, '\0'), "a NUL byte at offset 0"},
      {"two documents", "{} {}", "parse_error"},
      {"unbalanced closers", "]]]]]", "parse_error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = ParseJson<nlohmann::json>(c.text);
    // Both JSON types go through the same template and have to agree on what is accepted. They
    // differ in whether an object keeps the order of its keys.
    const auto ordered = ParseJson<nlohmann::ordered_json>(c.text);
    EXPECT_EQ(parsed.value.has_value(), ordered.value.has_value());
    if (c.error.empty()) {
      ASSERT_TRUE(parsed) << parsed.error;
      EXPECT_FALSE(parsed.value->dump().empty());
    } else {
      EXPECT_FALSE(parsed);
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
  }
}

// Each damaged settings store is moved aside byte for byte, the store starts empty, the log says
// where the copy is, and the next save does not touch the copy.
TEST_F(HostileFilesTest, DamagedSettingsStoreIsMovedAsideNeverReset) {
  // One space more than the whole limit. After "{}" the file is still valid JSON, so its size is
  // the only thing wrong with it.
  const std::string over(engine::file_limits::kSettingsStore.bytes + 1, ' ');
  struct Case {
    const char* name;
    // Puts the damage at the given path. It is a function and not a text because the last case
    // needs a folder there.
    std::function<void(const fs::path&)> make;
    std::string why;
  };
  // An empty file counts as damaged too and is not taken for a new store. An array is valid JSON
  // but holds no keys, so it gets a message of its own.
  const Case cases[] = {
      {"truncated", [&](const fs::path& p) { Write(p, "{\"first_time_tutorial\": 1, \"install_d"); },
       "parse_error"},
      {"garbage", [&](const fs::path& p) { Write(p, "\x89PNG\r\n\x1a\n"); }, "parse_error"},
      {"empty", [&](const fs::path& p) { Write(p, ""); }, "parse_error"},
      {"an array", [&](const fs::path& p) { Write(p, "[1, 2]"); }, "not a JSON object"},
      {"nested too deep", [&](const fs::path& p) { Write(p, "{\"a\":" + std::string(5000, '[')); },
       "nested deeper"},
      {"over its limit", [&](const fs::path& p) { Write(p, "{}" + over); },
       "larger than the " + engine::FormatByteSize(engine::file_limits::kSettingsStore.bytes) +
           " limit for the settings store"},
      {"a folder", [&](const fs::path& p) { fs::create_directories(p / "inner"); }, "is a folder"},
  };
  const fs::path prefs = dir / "prefs.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts in an empty folder, so the one copy found later belongs to this case.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(prefs);
    // Determined before Open, which moves whatever lies at this path. A folder has no bytes to
    // compare, so only its move is checked.
    const bool isFolder = fs::is_directory(prefs);
    const std::string before = isFolder ? "" : Slurp(prefs);

    // The capture has to exist before Open, since the reason and the new place are logged while
    // the store is being opened.
    LogCapture log;
    Settings::Open(prefs.string());
    EXPECT_TRUE(log.Contains(c.why));
    const auto copies = DamagedCopies("prefs.json");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Settings::DamagedCopy(), copies[0].string());
    EXPECT_TRUE(log.Contains("Moved the damaged file " + prefs.string() + " to " + copies[0].string()));
    if (!isFolder) {
      EXPECT_EQ(Slurp(copies[0]), before);
    }
    // The truncated case does contain this key in readable form. Nothing is rescued from a damaged
    // store: it starts without any keys.
    EXPECT_FALSE(Settings::HasKey("first_time_tutorial"));

    Settings::SetInt("first_time_tutorial", 1);
    ASSERT_TRUE(Settings::Save());
    // Opening the newly saved store finds no damage, so DamagedCopy() is empty again, while the
    // copy from the first opening still lies in the folder.
    Settings::Open(prefs.string());
    EXPECT_EQ(Settings::GetInt("first_time_tutorial"), 1);
    EXPECT_EQ(Settings::DamagedCopy(), "");
    EXPECT_EQ(DamagedCopies("prefs.json").size(), 1u);
  }
}

TEST_F(HostileFilesTest, SettingsStoreThatCannotBeMovedAsideIsNotOverwritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root renames in a read-only folder";
  const fs::path prefs = dir / "prefs.json";
  Write(prefs, "{damaged");
  // Renaming a file needs write permission on its folder and not on the file. The store can thus
  // be read and found damaged, but not moved away.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  Settings::Open(prefs.string());
  Settings::SetInt("a", 1);
  // Saving now would replace the only copy of the damaged file, so the save has to fail and say
  // why.
  const IoResult saved = Settings::Save();
  // Given back before the checks, so the folder can be cleaned up whatever they find.
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_FALSE(saved.ok());
  EXPECT_NE(saved.error.find("could not be moved aside"), std::string::npos) << saved.error;
  EXPECT_EQ(Slurp(prefs), "{damaged");
}

TEST_F(HostileFilesTest, OutOfRangeSettingsGiveTheDefault) {
  const fs::path prefs = dir / "prefs.json";
  // The first two numbers lie one beyond the ends of a 32-bit int, and the third is its largest
  // value and must still be read. 1e300 fits a double but not a float, whose largest value is
  // about 3.4e38.
  Write(prefs, R"({"song_start_count": 2147483648, "low": -2147483649, "count": 2147483647,
                   "ratio": 1e300, "tiny": -1e300, "fine": 0.5})");
  Settings::Open(prefs.string());
  LogCapture log;
  EXPECT_EQ(Settings::GetInt("song_start_count", 0), 0);
  // A default of 3 shows that the caller's value comes back, not zero and not the nearest int.
  EXPECT_EQ(Settings::GetInt("low", 3), 3);
  EXPECT_TRUE(log.Contains("song_start_count"));
  EXPECT_EQ(Settings::GetInt("count", 0), 2147483647);
  EXPECT_FLOAT_EQ(Settings::GetFloat("ratio", 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("tiny", 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("fine", 1.0f), 0.5f);
  // A number out of range spoils that one key and not the store, so nothing is moved aside.
  EXPECT_EQ(DamagedCopies("prefs.json").size(), 0u);
}

TEST_F(HostileFilesTest, SettingsSaveTextsThatAreNotUtf8) {
  const fs::path prefs = dir / "prefs.json";
  Settings::Open(prefs.string());
  // In UTF-8 the byte E9 opens a sequence of three bytes, and here nothing follows it. A strict
  // JSON writer would reject the text and the save would fail with it.
  Settings::SetString("LASTSONGPLAYED", "Caf\xe9");  // Latin-1 from an old catalogue row
  ASSERT_TRUE(Settings::Save());
  Settings::Open(prefs.string());
  // EF BF BD is U+FFFD, the replacement character. The other letters survive, but the original
  // byte cannot be recovered from the saved file.
  EXPECT_EQ(Settings::GetString("LASTSONGPLAYED"), "Caf\xef\xbf\xbd");
}

TEST_F(HostileFilesTest, ObjectFileOverItsLimitOrTooDeepIsDamaged) {
  const fs::path record = dir / "USERDATA_PROFILE";
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // The first record is well-formed with 2000 spaces after it, so only the limit is broken. The
  // second stays far below 1024 bytes and breaks only the 64 levels of nesting.
  const Case cases[] = {
      {"over the limit", "{\"type\":\"UserDataModel\",\"data\":{}}" + std::string(2000, ' '),
       "larger than the 1 KiB limit"},
      {"nested too deep", "{\"type\":\"UserDataModel\",\"data\":" + std::string(100, '[') + "}",
       "nested deeper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(record, c.text);
    const ObjectFileRead read = ObjectFile::Read(record.string(), kSmallLimit);
    // Too large and too deep both count as damaged, and the message has to name the file as well
    // as the reason.
    EXPECT_EQ(read.status, ObjectFileRead::Status::Damaged);
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(record.string()), std::string::npos) << read.error;
  }
}

}  // namespace
