/*
 * Checks the song downloader against a loopback server: how cache files are named, which source
 * answers a request, and what is written to the data folder. A request can be answered by the
 * cached copy, then by a built-in copy, then by the server; a forced one goes past the cached
 * copy. Note files reach the cache only when the caller passes the result to Keep, and Forget
 * deletes them again, while OnRequestSongMp3 caches a track by itself once it decodes. A null
 * result stands for failure. Results arrive through callbacks, so the tests step the engine until
 * one has run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/records/SongDataModel.h"
#include "platform/core/ByteSize.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/DiskFile.h"
#include "songs/download/WebRequest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SilentWav.h"
#include "tests/support/StepUntil.h"

using game::WebRequest;

namespace {

using testsupport::StepLimit;
using testsupport::StepUntil;

// Whatever is not an ASCII letter or digit is dropped from the key, the ü of "Für" included. With
// dots and slashes gone, "3_../../etc/passwd_x" becomes "3etcpasswdx" and stays a plain name in
// the data folder.
TEST(WebRequestNamesTest, CacheFileNamesKeepOnlyLettersAndDigits) {
  const struct {
    std::string key, ext, expected;
  } cases[] = {
      {"12_Alpha_Beta", "mp3", "12AlphaBeta.mp3"},
      {"7_Für Elise_Beethoven", "mid", "7FrEliseBeethoven.mid"},
      {"  3_../../etc/passwd_x ", "mid", "3etcpasswdx.mid"},
      {"", "mp3", ".mp3"},
  };
  for (const auto& c : cases) EXPECT_EQ(WebRequest::CombineFileSong(c.key, c.ext), c.expected) << c.key;
  EXPECT_EQ(WebRequest::ValidateFileName("   "), "");
}

TEST(WebRequestNamesTest, CacheKeyJoinsIdNameAndAuthor) {
  game::SongDataModel song;
  song.id = 7;
  song.songName = "Für Elise";
  song.author = "Beethoven";
  // The key keeps spaces and accents and also serves as the result's id; only the file name made
  // from it is reduced. Two keys that differ only in dropped characters therefore share a file.
  EXPECT_EQ(WebRequest::CacheKey(song), "7_Für Elise_Beethoven");
  EXPECT_EQ(WebRequest::CombineFileSong(WebRequest::CacheKey(song), "mp3"), "7FrEliseBeethoven.mp3");
}

TEST(WebRequestNamesTest, VietnameseAccentsFoldToBaseLetters) {
  EXPECT_EQ(WebRequest::RemoveSign4VietnameseString("Đường"), "Duong");
  // Only Vietnamese letters are folded; ë is not one of them and stays.
  EXPECT_EQ(WebRequest::RemoveSign4VietnameseString("Noël"), "Noël");
  EXPECT_EQ(WebRequest::RemoveSign4VietnameseString("Tiếng Việt ỸỹĐđ"), "Tieng Viet YyDd");
}

// Downloads from a loopback content server into a data folder of the test's own.
class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    std::filesystem::create_directories(dir);
    engine::AppInfo::SetDataFolder(dir.string());
    server.Serve("song.mid", "MThd-first");
    // The body is WAV data under an mp3 name: what counts is whether the bytes decode, not the
    // extension.
    server.Serve("track.mp3", testsupport::SilentWav(480));
    server.Serve("noise.mp3", "not audio at all");
    downloader = engine::GameObject::Create("WebRequest")->AddComponent<WebRequest>();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::AppInfo::Reset();
    // The hook is static, and one test sets it to a lambda that refers to its own locals, so it
    // must not outlive that test.
    WebRequest::builtInFile = nullptr;
  }

  struct Outcome {
    bool done = false;
    std::shared_ptr<WebRequest::RequestResult> result;
    // Starts below zero, so a progress callback that was not called can be told from one that
    // reported a value.
    float lastProgress = -1.0f;
  };
  // Fetches as the loading panel does: a note file it could use is kept.
  Outcome Fetch(const std::string& name, bool forceDown = false, bool keep = true) {
    return FetchAddress(server.Url(name), forceDown, keep);
  }
  // The key is the same for each address, so these fetches share one cache file,
  // 7FrEliseBeethoven.mid. The callbacks refer to locals of this method, which is why it waits for
  // completion before returning.
  Outcome FetchAddress(const std::string& address, bool forceDown = false, bool keep = true) {
    Outcome outcome;
    downloader->OnRequestFile(
        address, "7_Für Elise_Beethoven", "mid", [&](float p) { outcome.lastProgress = p; },
        [&, keep](std::shared_ptr<WebRequest::RequestResult> r) {
          // Has to come before the move below, which leaves r null.
          if (r && keep) WebRequest::Keep(*r);
          outcome.result = std::move(r);
          outcome.done = true;
        },
        "", forceDown);
    EXPECT_TRUE(StepUntil([&] { return outcome.done; }, StepLimit::OtherThread()));
    return outcome;
  }
  // A missing file reads as an empty string, so comparing with the expected bytes also checks that
  // the file exists.
  std::string Cached() const {
    std::ifstream in(dir / "7FrEliseBeethoven.mid", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testsupport::ScratchFolder scratch;
  // Refers to the path inside scratch, which therefore has to be declared first.
  const std::filesystem::path& dir = scratch.path();
  testsupport::LoopbackServer server;
  WebRequest* downloader = nullptr;
};

TEST_F(WebRequestTest, FirstRequestDownloadsAndCachesSecondReadsTheCacheAndWritesNothing) {
  auto first = Fetch("song.mid");
  ASSERT_TRUE(first.result);
  EXPECT_EQ(first.result->id, "7_Für Elise_Beethoven");
  EXPECT_EQ(first.result->request->text(), "MThd-first");
  EXPECT_EQ(first.lastProgress, 1.0f);
  EXPECT_EQ(Cached(), "MThd-first");

  // The server now holds other bytes, so a second download would show in the text as well as in
  // the hit count.
  server.Serve("song.mid", "MThd-second");
  const auto writtenAt = std::filesystem::last_write_time(dir / "7FrEliseBeethoven.mid");
  auto second = Fetch("song.mid");
  ASSERT_TRUE(second.result);
  EXPECT_EQ(second.result->request->text(), "MThd-first");
  EXPECT_EQ(second.lastProgress, 1.0f);
  EXPECT_EQ(server.Hits("song.mid"), 1);
  EXPECT_EQ(std::filesystem::last_write_time(dir / "7FrEliseBeethoven.mid"), writtenAt);
}

// Fetch passes the forced result to Keep as well, yet the cached file keeps its first content:
// Keep does not store a forced download.
TEST_F(WebRequestTest, ForcedDownloadFetchesAgainWithoutWritingTheCache) {
  Fetch("song.mid");
  server.Serve("song.mid", "MThd-second");
  auto forced = Fetch("song.mid", true);
  ASSERT_TRUE(forced.result);
  EXPECT_EQ(forced.result->request->text(), "MThd-second");
  EXPECT_EQ(Cached(), "MThd-first");
}

TEST_F(WebRequestTest, NotFoundReportsNothingAndLeavesNoCacheFile) {
  auto missing = Fetch("missing.mid");
  EXPECT_FALSE(missing.result);
  EXPECT_FALSE(std::filesystem::exists(dir / "7FrEliseBeethoven.mid"));
  // IsFileExist takes the bare file name and looks in the data folder, the same place the line
  // above checks directly.
  EXPECT_FALSE(WebRequest::IsFileExist("7FrEliseBeethoven.mid"));
}

TEST_F(WebRequestTest, NoteFileIsCachedOnlyWhenKeptAndAForgottenCopyIsFetchedAgain) {
  // The download succeeds but is not passed to Keep, as when a note file turns out to be unusable.
  auto unused = Fetch("song.mid", false, /*keep=*/false);
  ASSERT_TRUE(unused.result);
  EXPECT_FALSE(unused.result->fromCache);
  EXPECT_FALSE(std::filesystem::exists(dir / "7FrEliseBeethoven.mid"));

  auto kept = Fetch("song.mid");
  EXPECT_EQ(Cached(), "MThd-first");
  auto cached = Fetch("song.mid");
  ASSERT_TRUE(cached.result);
  EXPECT_TRUE(cached.result->fromCache);
  // Deletes the cached copy behind this result, so the next request has to go to the server.
  WebRequest::Forget(*cached.result);
  EXPECT_FALSE(std::filesystem::exists(dir / "7FrEliseBeethoven.mid"));
  server.Serve("song.mid", "MThd-second");
  Fetch("song.mid");
  EXPECT_EQ(Cached(), "MThd-second");
  // The fetch that was not kept, the kept one and the one after Forget went to the server; the
  // cached one did not.
  EXPECT_EQ(server.Hits("song.mid"), 3);
}

TEST_F(WebRequestTest, AddressesOutsideTheWebAndOversizedBodiesAreRefused) {
  // The file exists and can be read, so a refusal cannot be mistaken for a missing file.
  const std::string local = (dir / "secret.txt").string();
  std::ofstream(local) << "secret";
  // One byte over the limit for note files, the smallest body that has to be refused.
  server.Serve("huge.mid", std::string(engine::file_limits::kNoteFile.bytes + 1, 'x'));
  const std::string tooLarge =
      "larger than the " + engine::FormatByteSize(engine::file_limits::kNoteFile.bytes);
  for (const std::string& address : std::vector<std::string>{
           "file://" + local, "FILE://" + local, local, "ftp://127.0.0.1/a.mid", server.Url("huge.mid")}) {
    // A new capture for each address, so a message logged for one cannot satisfy the check for the
    // next.
    engine::LogCapture log;
    auto outcome = FetchAddress(address);
    EXPECT_FALSE(outcome.result) << address;
    EXPECT_FALSE(std::filesystem::exists(dir / "7FrEliseBeethoven.mid")) << address;
    // The first four addresses are refused for their form and the last for its size, so either
    // message is accepted.
    EXPECT_TRUE(log.Contains("Address refused") || log.Contains(tooLarge)) << address;
  }
}

TEST_F(WebRequestTest, CachedTrackThatDoesNotDecodeIsDeleted) {
  game::SongDataModel song;
  song.id = 7;
  song.songName = "Für Elise";
  song.author = "Beethoven";
  song.urlSongFile = server.Url("track.mp3");
  // A web page under the track's cache name, as if an error reply had been stored as audio.
  std::ofstream(dir / "7FrEliseBeethoven.mp3", std::ios::binary) << "<html>not audio</html>";
  // Round 0 finds the cached page, deletes it because it does not decode, and reports null without
  // asking the server. Round 1 finds no cached copy and downloads the track, so the server counts
  // one hit over both rounds.
  for (int round = 0; round < 2; ++round) {
    bool done = false;
    std::shared_ptr<WebRequest::RequestResult> result;
    downloader->OnRequestSongMp3(
        &song, nullptr,
        [&](std::shared_ptr<WebRequest::RequestResult> r) {
          result = std::move(r);
          done = true;
        },
        "");
    ASSERT_TRUE(StepUntil([&] { return done; }, StepLimit::OtherThread()));
    EXPECT_EQ(static_cast<bool>(result), round == 1) << round;  // the second request downloads it
  }
  EXPECT_TRUE(WebRequest::IsFileExist("7FrEliseBeethoven.mp3"));
  EXPECT_EQ(server.Hits("track.mp3"), 1);
}

TEST_F(WebRequestTest, SongTrackIsDecodedAndItsIdDefaultsToTheCacheKey) {
  game::SongDataModel song;
  song.id = 7;
  song.songName = "Für Elise";
  song.author = "Beethoven";
  // The good track comes first, then a body that is not audio, both for the same song and so for
  // the same cache file.
  for (const std::string name : {"track.mp3", "noise.mp3"}) {
    song.urlSongFile = server.Url(name);
    bool done = false;
    std::shared_ptr<WebRequest::RequestResult> result;
    downloader->OnRequestSongMp3(
        &song, nullptr,
        [&](std::shared_ptr<WebRequest::RequestResult> r) {
          result = std::move(r);
          done = true;
        },
        "");
    ASSERT_TRUE(StepUntil([&] { return done; }, StepLimit::OtherThread()));
    if (name == "track.mp3") {
      ASSERT_TRUE(result);
      // The request passed an empty id, so the result carries the cache key instead.
      EXPECT_EQ(result->id, "7_Für Elise_Beethoven");
      ASSERT_TRUE(result->audioClip);
      EXPECT_EQ(result->audioClip->samples(), 480);
      // No Keep is called here: a track that decodes is cached by the request itself.
      EXPECT_TRUE(WebRequest::IsFileExist("7FrEliseBeethoven.mp3"));
      // Without this the noise round would be answered from the cached good track and would not
      // reach the server.
      std::filesystem::remove(dir / "7FrEliseBeethoven.mp3");
    } else {
      EXPECT_FALSE(result);  // a body that does not decode is never cached
      EXPECT_FALSE(WebRequest::IsFileExist("7FrEliseBeethoven.mp3"));
    }
  }
}

// With no cached copy the built-in one is read where it is: never copied (so a data folder that
// cannot be written, here one under a file, plays it too), the server not asked; a built-in track
// that does not decode is passed over for the server, and a cached copy comes before it.
TEST_F(WebRequestTest, BuiltInCopyPlaysWithoutACopyOrTheServer) {
  const std::filesystem::path builtInFolder = dir / "built-in", aFile = dir / "a-file";
  std::filesystem::create_directories(builtInFolder);
  std::ofstream(builtInFolder / "7FrEliseBeethoven.mid", std::ios::binary) << "MThd-built-in";
  // 960 samples against the 480 the server sends, so the bytes in the result show which copy was
  // played.
  const std::string track = testsupport::SilentWav(960);
  std::ofstream(builtInFolder / "7FrEliseBeethoven.mp3", std::ios::binary) << track;
  std::ofstream(aFile) << "not a folder";
  // The hook maps a cache file name to the path of a built-in file. It refers to builtInFolder in
  // this test's frame, and TearDown clears it.
  WebRequest::builtInFile = [&](const std::string& name) -> std::optional<std::string> {
    return (builtInFolder / name).string();
  };
  struct Case {
    const char* name;
    std::filesystem::path dataFolder;
    std::string ext, builtIn, cached;
    std::string expected;  // the bytes the result holds
    bool fromBuiltIn;
    int serverHits;
  };
  // A data folder below "a-file" cannot be created, because its parent is a regular file. In the
  // undecodable case the server's track arrives within the same request, whereas an undecodable
  // cached copy ends its request with null.
  const Case cases[] = {
      {"notes, writable folder", dir / "data", "mid", "MThd-built-in", "", "MThd-built-in", true, 0},
      {"notes, folder under a file", aFile / "data", "mid", "MThd-built-in", "", "MThd-built-in", true, 0},
      {"track, folder under a file", aFile / "data", "mp3", track, "", track, true, 0},
      {"undecodable track", dir / "data", "mp3", "<html>502</html>", "", testsupport::SilentWav(480), false,
       1},
      {"cached copy first", dir / "data", "mid", "MThd-built-in", "MThd-cached", "MThd-cached", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, since the undecodable one replaces the mp3. The temporary stream
    // closes at the end of the statement, so the bytes are on disk before the request starts.
    std::ofstream(builtInFolder / ("7FrEliseBeethoven." + c.ext), std::ios::binary) << c.builtIn;
    engine::AppInfo::Reset();
    engine::AppInfo::SetDataFolder(c.dataFolder.string());
    if (!c.cached.empty()) {
      ASSERT_TRUE(engine::DiskFile::WriteAtomically((c.dataFolder / ("7FrEliseBeethoven." + c.ext)).string(),
                                                    c.cached));
    }
    const std::string url = server.Url(c.ext == "mp3" ? "track.mp3" : "song.mid");
    // The server's count runs on through the cases, so each one compares the difference.
    const int hitsBefore = server.Hits(c.ext == "mp3" ? "track.mp3" : "song.mid");
    std::shared_ptr<WebRequest::RequestResult> result;
    bool done = false;
    // The progress callback may be null.
    downloader->OnRequestFile(
        url, "7_Für Elise_Beethoven", c.ext, nullptr,
        [&](std::shared_ptr<WebRequest::RequestResult> r) {
          // Built-in results are passed to Keep too, and it must not copy them; the check for a
          // missing file further down depends on this call.
          if (r) WebRequest::Keep(*r);
          result = std::move(r);
          done = true;
        },
        "", false);
    ASSERT_TRUE(StepUntil([&] { return done; }, StepLimit::OtherThread()));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->request->text(), c.expected);
    EXPECT_EQ(result->builtIn, c.fromBuiltIn);
    // Notes come back as bytes only, tracks with a decoded clip as well.
    EXPECT_EQ(static_cast<bool>(result->audioClip), c.ext == "mp3");
    EXPECT_EQ(server.Hits(c.ext == "mp3" ? "track.mp3" : "song.mid") - hitsBefore, c.serverHits);
    if (c.fromBuiltIn) {
      EXPECT_FALSE(std::filesystem::exists(c.dataFolder / ("7FrEliseBeethoven." + c.ext)));
    }
    // The undecodable case leaves a downloaded track in this folder and the last case a cached
    // note file; clearing it lets each case start without a cached copy of its own.
    std::filesystem::remove_all(dir / "data");
  }
}

}  // namespace
