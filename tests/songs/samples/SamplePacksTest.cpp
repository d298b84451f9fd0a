/*
 * Drives SamplePacks over real HTTP: a small pack is zipped in a scratch folder, served by a
 * loopback server and requested by URL. The fixture resets the engine, creates the components and
 * only then points packs at the server. Each test calls Ask, then Wait, which steps the engine
 * until the callback has filled the shared Answer, and only then reads the clips.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/storage/MainThread.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/AppInfo.h"
#include "songs/samples/SamplePacks.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SilentWav.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Runner : engine::Component {};

// A zip of samples for the given notes (each a short silent clip).
std::string PackOf(const std::filesystem::path& scratch, std::initializer_list<int> notes) {
  // ScratchFolder leaves its path uncreated and zip_open makes no parent folders.
  std::filesystem::create_directories(scratch);
  const std::string path = (scratch / "pack.zip").string();
  const std::string clip = testsupport::SilentWav(480);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const int note : notes) {
    // The last argument 0 leaves the buffer with the caller, and libzip reads it only when
    // zip_close writes the archive, so clip must outlive that call.
    zip_source_t* source = zip_source_buffer(archive, clip.data(), clip.size(), 0);
    zip_file_add(archive, (std::to_string(note) + ".mp3").c_str(), source, 0);
  }
  zip_close(archive);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SamplePacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::AppInfo::SetDataFolder((scratch.path() / "data").string());
    auto* object = engine::GameObject::Create("Services");
    runner = object->AddComponent<Runner>();
    object->AddComponent<MainThread>();
    server.Serve("data/Samples/Strings.zip", PackOf(scratch.path() / "zips", {60, 61}));
    // Url("") ends in a slash and the URLs given to Ask start with one, so the last character is
    // cut.
    packs.contentServer = server.Url("").substr(0, server.Url("").size() - 1);
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so packs and server still exist during the
    // reset.
    engine::Engine::Reset();
    engine::AppInfo::Reset();
  }

  // A failed request also calls back, with no clips, so done is what tells failure from still
  // waiting.
  struct Answer {
    bool done = false;
    std::optional<SamplePacks::Clips> clips;
  };
  // The callback holds its own reference to the answer, so one that arrives after Wait has given
  // up still writes to live memory.
  std::shared_ptr<Answer> Ask(const std::string& id, const std::string& url) {
    auto answer = std::make_shared<Answer>();
    packs.GetSample(*runner, {60, 61, 62}, id, url, [answer](std::optional<SamplePacks::Clips> clips) {
      answer->done = true;
      answer->clips = std::move(clips);
    });
    return answer;
  }
  // Bounded by wall clock, since the server answers on its own thread and no frame count is
  // certain.
  static bool Wait(const std::shared_ptr<Answer>& answer) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answer->done && std::chrono::steady_clock::now() < giveUp) engine::Engine::Step(kFrame);
    return answer->done;
  }

  testsupport::ScratchFolder scratch;
  testsupport::LoopbackServer server;
  SamplePacks packs;
  Runner* runner = nullptr;
};

TEST_F(SamplePacksTest, APackIsDownloadedOnceAndEachNoteKeepsItsPlace) {
  const auto first = Ask("strings", "/data/Samples/Strings.zip");
  const auto joined = Ask("strings", "/data/Samples/Strings.zip");  // in flight: joins the first
  ASSERT_TRUE(Wait(first));
  ASSERT_TRUE(Wait(joined));
  ASSERT_TRUE(first->clips);
  ASSERT_EQ(first->clips->size(), 3u);
  EXPECT_TRUE((*first->clips)[0]);
  EXPECT_TRUE((*first->clips)[1]);
  EXPECT_FALSE((*first->clips)[2]);  // no 62.mp3 in the pack
  EXPECT_TRUE(joined->clips);

  const auto again = Ask("strings", "/data/Samples/Strings.zip");
  ASSERT_TRUE(Wait(again));
  EXPECT_TRUE(again->clips);
  // One hit for three requests shows that neither the joined nor the later one downloaded again.
  EXPECT_EQ(server.Hits("data/Samples/Strings.zip"), 1);
}

TEST_F(SamplePacksTest, FailedDownloadsAndBadIdsYieldNoneAndNoFolder) {
  server.Serve("data/Samples/Broken.zip", "not a zip");
  // Missing.zip gets a 404, while Broken.zip arrives but cannot be opened. The ids ".." and "a/b"
  // come with a good pack, so only the id can be the reason for refusal.
  const struct {
    std::string id, url;
  } cases[] = {
      {"missing", "/data/Samples/Missing.zip"}, {"broken", "/data/Samples/Broken.zip"},
      {"..", "/data/Samples/Strings.zip"},      {"a/b", "/data/Samples/Strings.zip"},
      {"local", "file:///etc/passwd"},
  };
  for (const auto& c : cases) {
    const auto answer = Ask(c.id, c.url);
    ASSERT_TRUE(Wait(answer)) << c.id;
    EXPECT_FALSE(answer->clips) << c.id;
  }
  std::error_code ec;
  // With ec, is_empty returns false for an absent folder instead of throwing, and the second test
  // then accepts that case.
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path() / "data" / "Samples", ec) ||
              !std::filesystem::exists(scratch.path() / "data" / "Samples"));
}

}  // namespace
}  // namespace game
