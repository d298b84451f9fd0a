/*
 * Checks where a song's cover comes from: a built-in asset, the memory cache, the copy in the data
 * folder or the cover server. The loopback server counts requests, which is how the tests tell
 * these sources apart. Ask starts a load and steps the engine until the callback has run; the
 * picture it returns carries a source name, from which TextureCache makes the texture. Picture and
 * texture therefore have separate lives, and a texture can be released and made again while the
 * picture stays in cSprites.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Resources.h"
#include "songs/covers/CResources.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// The explicit length is needed because the data contains zero bytes, at which a plain C string
// would end.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60\xf8\x5f\x0f\x00\x02\x87"
    "\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

// Covers from a loopback cover server into a data folder of the test's own, with an offscreen
// renderer to make the pictures.
class CResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // renderer.
    ASSERT_TRUE(engine::Renderer::OpenOffscreen(64, 64));
    engine::AppInfo::SetDataFolder((scratch.path() / "data").string());
    std::filesystem::create_directories(scratch.path() / "assets" / "Covers");
    std::ofstream(scratch.path() / "assets" / "Covers" / "Built_In.svg") << "<svg/>";
    // Both classes keep a root of their own, and a key such as "Covers/Built_In" is resolved below
    // it, so the two must name the same folder.
    engine::Resources::SetRoot((scratch.path() / "assets").string());
    engine::TextureCache::SetRoot((scratch.path() / "assets").string());
    // The map is static and outlives the component, so covers from an earlier test would otherwise
    // answer here.
    CResources::cSprites().clear();
    server.ServeWith("songinfo/cover", [this](const httplib::Request& req, httplib::Response& res) {
      lastQuery = req.target;
      // Without the right token the reply is 401. The artist "Noise" gets a successful reply typed
      // image/png whose body is no picture, so neither status nor type can give it away.
      if (req.get_header_value("basicToken") != "tok") {
        res.status = 401;
        return;
      }
      res.set_content(req.get_param_value("artist") == "Noise" ? std::string("not a picture") : kPng,
                      "image/png");
    });
    covers = engine::GameObject::Create("CResources")->AddComponent<CResources>();
    covers->coverURL = server.Url("songinfo/cover?artist={0}");
    covers->basicAuth = "tok";
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Renderer::Close();
    engine::AppInfo::Reset();
    CResources::cSprites().clear();
  }

  struct Answer {
    bool done = false;
    std::string id;
    CResources::Picture cover;
  };
  // The callback shares ownership of the answer because this method may give up after 10 s and
  // return while the load is still pending; a late callback then writes into a live object instead
  // of a dead stack frame.
  Answer Ask(const std::string& artist, const std::string& song) {
    auto answer = std::make_shared<Answer>();
    covers->LoadCoverSprite("7", artist, song, [answer](const std::string& id, CResources::Picture cover) {
      answer->done = true;
      answer->id = id;
      answer->cover = std::move(cover);
    });
    // The limit is wall-clock time, since the reply comes over a real connection, while each step
    // moves the engine's own clock by kFrame.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answer->done && std::chrono::steady_clock::now() < giveUp) engine::Engine::Step(kFrame);
    return *answer;
  }
  int Requests() const { return server.Hits("songinfo/cover"); }

  testsupport::ScratchFolder scratch;
  testsupport::LoopbackServer server;
  CResources* covers = nullptr;
  std::string lastQuery;
};

// The key is song, underscore, artist, so an empty song leaves a leading underscore. In the
// address each value is encoded on its own: the & in "A & B" becomes %26 and cannot start a new
// parameter. An empty song leaves the song parameter out.
TEST_F(CResourcesTest, KeysDropSpacesAndAddressesEncodeTheirValues) {
  EXPECT_EQ(CResources::CoverKey("The Band", "My Song"), "Covers/MySong_TheBand");
  EXPECT_EQ(CResources::CoverKey("The Band", ""), "Covers/_TheBand");
  covers->coverURL = "http://h/songinfo/cover?artist={0}";
  EXPECT_EQ(covers->CoverAddress("A & B", "My Song"),
            "http://h/songinfo/cover?artist=A%20%26%20B&song=My%20Song");
  EXPECT_EQ(covers->CoverAddress("für", ""), "http://h/songinfo/cover?artist=f%C3%BCr");
}

TEST_F(CResourcesTest, ABuiltInCoverAnswersAtOnceWithoutARequest) {
  bool answered = false;
  // Artist "In" and song "Built" give the key "Covers/Built_In", the file written by SetUp. No
  // engine step runs, so the callback has to come from within this call.
  covers->LoadCoverSprite("1", "In", "Built", [&](const std::string& id, CResources::Picture cover) {
    answered = true;
    EXPECT_EQ(id, "1");
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->source, "Covers/Built_In");
  });
  EXPECT_TRUE(answered);
  EXPECT_EQ(Requests(), 0);
}

TEST_F(CResourcesTest, AServerCoverIsKeptOnTheDeviceAndNeverAskedForAgain) {
  const Answer first = Ask("The Band", "My Song");
  EXPECT_EQ(first.id, "7");
  ASSERT_TRUE(first.cover);
  ASSERT_NE(engine::TextureCache::Get(first.cover->source, 1, 1), nullptr);
  EXPECT_EQ(lastQuery, "/songinfo/cover?artist=The%20Band&song=My%20Song");
  // The device copy is named after the key without its "Covers/" part, plus "_v0".
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "data/storages/default/MySong_TheBand_v0"));
  EXPECT_TRUE(Ask("The Band", "My Song").cover);  // this run: the memory cache
  CResources::cSprites().clear();                 // the next run: the device copy
  EXPECT_TRUE(Ask("The Band", "My Song").cover);
  // Three loads, one request: the second was answered from memory and the third from the device.
  EXPECT_EQ(Requests(), 1);
}

// A downloaded cover is drawn from its device copy: released like the other pictures once no screen
// has shown it for 5 s after the screen changed, read again from the copy when shown again, and
// kept while the copy is gone (nothing could show it again).
TEST_F(CResourcesTest, ACoverNoScreenShowsIsReleasedAndReadAgainFromTheDevice) {
  // Empty scenes are enough, because only the change of screen matters here.
  for (const char* name : {"Home", "Play"}) engine::SceneManager::RegisterScene(name, [](engine::Scene&) {});
  engine::SceneManager::LoadSceneImmediate("Home");
  // Taken as a baseline, so that textures alive before the cover do not count.
  const std::int64_t before = engine::Texture::LiveBytes();
  const Answer shown = Ask("The Band", "My Song");
  ASSERT_TRUE(shown.cover);
  auto draw = [&] { return engine::TextureCache::Get(shown.cover->source, 100, 100); };
  auto showElsewhereFor = [](double seconds) {
    engine::SceneManager::LoadSceneImmediate("Play");
    // 7 s make 420 steps of 1/60 s, which leaves 2 s beyond the release time.
    for (int frame = 0; frame < seconds * 60; ++frame) {
      engine::Engine::Step(kFrame);
      engine::TextureCache::TakeFinishedPictures();  // the renderer's turn
    }
  };
  ASSERT_NE(draw(), nullptr);
  EXPECT_EQ(engine::Texture::LiveBytes() - before, 4) << "the 1 x 1 cover";

  showElsewhereFor(7.0);
  EXPECT_EQ(engine::Texture::LiveBytes(), before) << "no screen shows it";
  engine::SceneManager::LoadSceneImmediate("Home");
  // The same picture object comes back: only its texture had been released, not its entry in
  // memory.
  EXPECT_EQ(Ask("The Band", "My Song").cover, shown.cover);
  ASSERT_NE(draw(), nullptr) << "read again from the device copy";
  EXPECT_EQ(engine::Texture::LiveBytes() - before, 4);
  EXPECT_EQ(Requests(), 1);

  std::filesystem::remove(scratch.path() / "data/storages/default/MySong_TheBand_v0");
  showElsewhereFor(7.0);
  EXPECT_EQ(engine::Texture::LiveBytes() - before, 4) << "its copy is gone";
  EXPECT_NE(draw(), nullptr);
}

TEST_F(CResourcesTest, RefusedOrForeignRepliesGiveNoCoverAskedForOnceARun) {
  covers->basicAuth = "wrong";
  EXPECT_FALSE(Ask("The Band", "").cover);
  EXPECT_FALSE(Ask("The Band", "").cover);
  // The failure is remembered too, so the second load sends nothing.
  EXPECT_EQ(Requests(), 1);
  covers->basicAuth = "tok";
  EXPECT_FALSE(Ask("Noise", "").cover);
  // Another artist means another key, so the earlier failure does not block this request.
  EXPECT_EQ(Requests(), 2);
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "data/storages/default/_Noise_v0"));
}

}  // namespace
}  // namespace game
