// The player picture: the default until a picture comes, a newer address replacing an older one
// before its load starts, and the default again when a load fails.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/storage/AppInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "screens/leaderboard/AvatarBox.h"
#include "tests/support/CleanEngineTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StepUntil.h"

namespace {

// A 1 x 1 PNG.
const std::string kPicture(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
    "\x00"
    "\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\xf8\xcf\x50\x0f\x00\x03\x86\x01"
    "\x80"
    "\x5a\x34\x7d\x6b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

// The box waits 0.1 s after an update before it asks for the picture, and the request is answered
// on other threads. Tests therefore step a few frames to stay inside or get past the wait, and use
// the OtherThread limit when they need an answer.
class AvatarBoxTest : public testsupport::CleanEngineTest {
 protected:
  void SetUp() override {
    CleanEngineTest::SetUp();
    ASSERT_TRUE(engine::Renderer::OpenOffscreen(64, 64));  // pictures are made by the renderer
    engine::AppInfo::SetDataFolder(scratch.path().string());
    // Pictures 7 and 8 exist on the server. Any other address fails unless a test adds it.
    server.Serve("7/picture", kPicture);
    server.Serve("8/picture", kPicture);
    engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Canvas");
    engine::Image* image = engine::UIFactory::CreateImage("Avatar", &canvas->transform(), "Art/UI/circle");
    box = image->gameObject()->AddComponent<game::AvatarBox>();
    Step(1);
  }
  // The engine goes before the renderer, so that objects holding pictures are destroyed while the
  // renderer that made them is still open.
  void TearDown() override {
    engine::Engine::Reset();
    engine::Renderer::Close();
    engine::AppInfo::Reset();
  }
  // Compares the shown sprite with the one the box keeps as its default, so it turns false as soon
  // as a loaded picture is put in place.
  bool ShowsDefault() const { return box->avatar->sprite == box->defaultTexture; }

  testsupport::ScratchFolder scratch;
  testsupport::LoopbackServer server;
  game::AvatarBox* box = nullptr;
};

// Two frames are about 0.03 s, so the second update arrives while the first is still waiting and
// replaces it. Picture 7 is then never requested, which the zero hits confirm.
TEST_F(AvatarBoxTest, ANewerAddressBeforeTheLoadStartsIsTheOnlyOneFetched) {
  box->UpdateData(server.Url("7/picture"), "7");
  Step(2);  // under the 0.1 s wait
  box->UpdateData(server.Url("8/picture"), "8");
  EXPECT_TRUE(ShowsDefault());
  ASSERT_TRUE(testsupport::StepUntil([&] { return !ShowsDefault(); }, testsupport::StepLimit::OtherThread()));
  EXPECT_EQ(server.Hits("7/picture"), 0);
  EXPECT_EQ(server.Hits("8/picture"), 1);
  EXPECT_EQ(box->currentUrl, server.Url("8/picture"));
}

TEST_F(AvatarBoxTest, AFailedLoadShowsTheDefaultAndTheSameAddressIsNotAskedAgain) {
  box->UpdateData(server.Url("7/picture"), "7");
  ASSERT_TRUE(testsupport::StepUntil([&] { return !ShowsDefault(); }, testsupport::StepLimit::OtherThread()));
  // The same address again: the picture stays up with no flash of the default, and the hit count
  // at the end shows no second request.
  box->UpdateData(server.Url("7/picture"), "7");
  EXPECT_FALSE(ShowsDefault());
  box->UpdateData(server.Url("9/picture"), "9");  // no such picture
  // A new address brings the default back at once, before any reply, so the old player's picture
  // is not shown for the new one.
  EXPECT_TRUE(ShowsDefault());
  // Twelve frames are about 0.2 s. Without them the wait on IsLoading could end before the request
  // had been made.
  Step(12);  // past the 0.1 s wait
  ASSERT_TRUE(
      testsupport::StepUntil([&] { return !box->IsLoading(); }, testsupport::StepLimit::OtherThread()));
  EXPECT_EQ(server.Hits("9/picture"), 1);
  EXPECT_TRUE(ShowsDefault());
  EXPECT_EQ(server.Hits("7/picture"), 1);
}

// An inactive box makes no request when its wait runs out, but it keeps the address: showing it
// again starts the load with no second UpdateData.
TEST_F(AvatarBoxTest, ABoxHiddenWhenItsLoadWasDueLoadsWhenShown) {
  box->gameObject()->SetActive(false);
  box->UpdateData(server.Url("7/picture"), "7");
  Step(12);  // past the 0.1 s wait
  EXPECT_EQ(server.Hits("7/picture"), 0);
  box->gameObject()->SetActive(true);
  ASSERT_TRUE(testsupport::StepUntil([&] { return !ShowsDefault(); }, testsupport::StepLimit::OtherThread()));
  EXPECT_EQ(server.Hits("7/picture"), 1);
}

TEST_F(AvatarBoxTest, ABoxGoneWhileItsPictureLoadsLeavesTheLoadToFinish) {
  // Atomic because the handler reads it on a server thread while the test sets it. The handler
  // gives up after 2000 x 5 ms, about ten seconds.
  std::atomic<bool> release{false};
  server.ServeWith("slow", [&](const httplib::Request&, httplib::Response& res) {
    // Held until the box is gone (bounded: destruction waits for it).
    for (int i = 0; i < 2000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    res.set_content(kPicture, "image/png");
  });
  box->UpdateData(server.Url("slow"), "slow");
  // The request has to be on the server before the box goes; otherwise the test would cover a load
  // that had not begun.
  ASSERT_TRUE(testsupport::StepUntil([&] { return server.Hits("slow") == 1; },
                                     testsupport::StepLimit::OtherThread()));
  // Destroy takes effect with the next step, so the frame comes before the release: the reply must
  // find the box already gone.
  engine::GameObject::Destroy(box->gameObject());
  Step(1);
  release = true;
  // The load runs on and keeps its device copy; the sanitizer sees nothing left behind at the end.
  const auto copy = scratch.path() / "storages" / game::AvatarBox::kStoragePrefix / "slow_v0";
  ASSERT_TRUE(testsupport::StepUntil([&] { return std::filesystem::exists(copy); },
                                     testsupport::StepLimit::OtherThread()));
  // Gives anything the finished load hands back to the main thread a chance to run with no box
  // left.
  Step(2);
}

}  // namespace
