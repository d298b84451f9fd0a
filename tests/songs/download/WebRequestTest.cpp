#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <atomic>
#include <chrono>
#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/HttpRequest.h"
#include "platform/storage/AppInfo.h"
#include "songs/download/WebRequest.h"
#include "songs/records/SongDataModel.h"

using game::WebRequest;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Steps frames until `done`; the bound only keeps a broken build from hanging.
template <class Pred>
bool StepUntil(Pred done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < giveUp) engine::Engine::Step(kFrame);
  return done();
}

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
  EXPECT_EQ(WebRequest::CacheKey(song), "7_Für Elise_Beethoven");
  EXPECT_EQ(WebRequest::CombineFileSong(WebRequest::CacheKey(song), "mp3"), "7FrEliseBeethoven.mp3");
}

TEST(WebRequestNamesTest, VietnameseAccentsFoldToBaseLetters) {
  EXPECT_EQ(WebRequest::RemoveSign4VietnameseString("Đường"), "Duong");
  EXPECT_EQ(WebRequest::RemoveSign4VietnameseString("Noël"), "Noël");
  EXPECT_EQ(WebRequest::RemoveSign4VietnameseString("Tiếng Việt ỸỹĐđ"), "Tieng Viet YyDd");
}

// A tiny mono 16-bit WAV: the clip decoder tells WAV from MP3 by content.
std::string TinyWav() {
  const std::uint32_t frames = 480, rate = 48000, dataBytes = frames * 2;
  std::string wav = "RIFF";
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
  u32(36 + dataBytes);
  wav += "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  wav += "data";
  u32(dataBytes);
  wav.append(dataBytes, '\0');
  return wav;
}

// A loopback content server whose body can change between requests.
class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    dir = std::filesystem::temp_directory_path() / ("lanesong-web-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::AppInfo::SetDataFolder(dir.string());
    server.set_keep_alive_max_count(1);  // no idle connection for stop() to wait out (5 s)
    server.Get("/song.mid", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(body, "application/octet-stream");
    });
    server.Get("/track.mp3", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(TinyWav(), "audio/mpeg");
    });
    server.Get("/noise.mp3", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("not audio at all", "audio/mpeg");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    downloader = engine::GameObject::Create("WebRequest")->AddComponent<WebRequest>();
  }
  void TearDown() override {
    server.stop();
    thread.join();
    engine::Engine::Reset();
    engine::AppInfo::Reset();
    std::filesystem::remove_all(dir);
  }

  struct Outcome {
    bool done = false;
    std::shared_ptr<WebRequest::RequestResult> result;
    float lastProgress = -1.0f;
  };
  Outcome Fetch(const std::string& path, bool forceDown = false) {
    Outcome outcome;
    downloader->OnRequestFile(
        "http://127.0.0.1:" + std::to_string(port) + path, "7_Für Elise_Beethoven", "mid",
        [&](float p) { outcome.lastProgress = p; },
        [&](std::shared_ptr<WebRequest::RequestResult> r) {
          outcome.result = std::move(r);
          outcome.done = true;
        },
        "", forceDown);
    EXPECT_TRUE(StepUntil([&] { return outcome.done; }));
    return outcome;
  }
  std::string Cached() const {
    std::ifstream in(dir / "7FrEliseBeethoven.mid", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::string body = "MThd-first";
  std::atomic<int> hits{0};
  WebRequest* downloader = nullptr;
};

TEST_F(WebRequestTest, FirstRequestDownloadsAndCachesSecondReadsTheCacheAndWritesNothing) {
  auto first = Fetch("/song.mid");
  ASSERT_TRUE(first.result);
  EXPECT_EQ(first.result->id, "7_Für Elise_Beethoven");
  EXPECT_EQ(first.result->request->text(), "MThd-first");
  EXPECT_EQ(first.lastProgress, 1.0f);
  EXPECT_EQ(Cached(), "MThd-first");

  body = "MThd-second";
  const auto writtenAt = std::filesystem::last_write_time(dir / "7FrEliseBeethoven.mid");
  auto second = Fetch("/song.mid");
  ASSERT_TRUE(second.result);
  EXPECT_EQ(second.result->request->text(), "MThd-first");
  EXPECT_EQ(second.lastProgress, 1.0f);
  EXPECT_EQ(hits.load(), 1);
  EXPECT_EQ(std::filesystem::last_write_time(dir / "7FrEliseBeethoven.mid"), writtenAt);
}

TEST_F(WebRequestTest, ForcedDownloadFetchesAgainWithoutWritingTheCache) {
  Fetch("/song.mid");
  body = "MThd-second";
  auto forced = Fetch("/song.mid", true);
  ASSERT_TRUE(forced.result);
  EXPECT_EQ(forced.result->request->text(), "MThd-second");
  EXPECT_EQ(Cached(), "MThd-first");
}

TEST_F(WebRequestTest, NotFoundReportsNothingAndLeavesNoCacheFile) {
  auto missing = Fetch("/missing.mid");
  EXPECT_FALSE(missing.result);
  EXPECT_FALSE(std::filesystem::exists(dir / "7FrEliseBeethoven.mid"));
  EXPECT_FALSE(WebRequest::IsFileExist("7FrEliseBeethoven.mid"));
}

TEST_F(WebRequestTest, SongTrackIsDecodedAndItsIdDefaultsToTheCacheKey) {
  game::SongDataModel song;
  song.id = 7;
  song.songName = "Für Elise";
  song.author = "Beethoven";
  for (const char* path : {"/track.mp3", "/noise.mp3"}) {
    song.urlSongFile = "http://127.0.0.1:" + std::to_string(port) + path;
    bool done = false;
    std::shared_ptr<WebRequest::RequestResult> result;
    downloader->OnRequestSongMp3(&song, nullptr, [&](std::shared_ptr<WebRequest::RequestResult> r) {
      result = std::move(r);
      done = true;
    }, "");
    ASSERT_TRUE(StepUntil([&] { return done; }));
    if (std::string(path) == "/track.mp3") {
      ASSERT_TRUE(result);
      EXPECT_EQ(result->id, "7_Für Elise_Beethoven");
      ASSERT_TRUE(result->audioClip);
      EXPECT_EQ(result->audioClip->samples(), 480);
      EXPECT_TRUE(WebRequest::IsFileExist("7FrEliseBeethoven.mp3"));
      std::filesystem::remove(dir / "7FrEliseBeethoven.mp3");
    } else {
      EXPECT_FALSE(result);  // a body that does not decode is never cached
      EXPECT_FALSE(WebRequest::IsFileExist("7FrEliseBeethoven.mp3"));
    }
  }
}

}  // namespace
