/*
 * Runs the storage loaders against a loopback server and checks which source answers: the built-in
 * copy, the device file or the download. A load is started on a host component, and its routine
 * advances as the test steps engine frames until the completed listener reports. The device file
 * name carries the address's version, so tests prepare or inspect a source by writing or reading
 * that path. The engine and its folders are process-wide, so each test begins and ends with a
 * reset.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include "content/loader/BytesStorageReactive.h"
#include "content/loader/MediaStorageReactive.h"
#include "content/loader/ObservableReactive.h"
#include "content/loader/StorageReactive.h"
#include "content/loader/TextureStorageReactive.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Resources.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SilentWav.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// An empty component that hosts the loads. A load lives no longer than its host, which the last
// test relies on.
struct Runner : engine::Component {};

// A missing file reads as an empty string, so a comparison fails instead of throwing.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of its statement, so the bytes are on disk before a
// loader looks for them.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Loads from a loopback server into a data folder and resources folder of the test's own.
class StorageReactiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::AppInfo::SetDataFolder((scratch.path() / "data").string());
    std::filesystem::create_directories(scratch.path() / "assets");
    engine::Resources::SetRoot((scratch.path() / "assets").string());
    // Created after the engine reset, because the reset would take an earlier object away.
    runner = engine::GameObject::Create("Loader")->AddComponent<Runner>();
    server.Serve("f.json", "first");
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::AppInfo::Reset();
  }

  struct Outcome {
    int reports = 0;
    ReceiveData data;
  };
  // Starts a load and steps frames until it reports. The outcome is shared with the listener
  // because the listener stays on the loader after this returns: a loader used for a second load
  // calls the older listener too, which then still has somewhere to write. The caller gets a copy
  // that such later reports don't change.
  Outcome Load(const std::shared_ptr<StorageReactive>& reactive, const std::string& url,
               StorageOption option) {
    auto outcome = std::make_shared<Outcome>();
    reactive->AddCompletedListener([outcome](StorageReactive& r) {
      ++outcome->reports;
      outcome->data = r.receiveData();
    });
    reactive->OnStartLoadData(*runner, url, 5, option, true);
    // The limit is in real time, since the server answers on its own clock and not per frame. A
    // load that runs out of it leaves reports at 0 for the test to notice.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (outcome->reports == 0 && std::chrono::steady_clock::now() < giveUp) engine::Engine::Step(kFrame);
    for (int i = 0; i < 3; ++i) engine::Engine::Step(kFrame);  // a second report would come by now
    return *outcome;
  }
  std::filesystem::path Device(const std::string& name) const {
    return scratch.path() / "data" / "storages" / "default" / name;
  }
  // Gives an empty string when there is no data or the data is not bytes, so failed loads can be
  // compared as well.
  static std::string Text(const ReceiveData& data) {
    const auto* bytes = dynamic_cast<const BytesData*>(data.data.get());
    return bytes ? std::string(bytes->bytes.begin(), bytes->bytes.end()) : std::string();
  }

  testsupport::ScratchFolder scratch;
  testsupport::LoopbackServer server;
  Runner* runner = nullptr;
};

TEST_F(StorageReactiveTest, NormalPrefersTheBuiltInCopyAndMakesNoRequest) {
  // Built-in copies carry an extra .bytes ending after the version, which device files lack.
  WriteFile(scratch.path() / "assets" / "storages" / "default" / "f.json_v0.bytes", "built in");
  const Outcome out =
      Load(std::make_shared<BytesStorageReactive>(), server.Url("f.json"), StorageOption::Normal);
  EXPECT_EQ(out.reports, 1);
  EXPECT_EQ(out.data.loadType, LoadType::Embed);
  EXPECT_EQ(Text(out.data), "built in");
  EXPECT_EQ(server.Hits("f.json"), 0);
}

TEST_F(StorageReactiveTest, NormalDownloadsOnceThenReadsTheDeviceCopy) {
  auto reactive = std::make_shared<BytesStorageReactive>();
  const Outcome first = Load(reactive, server.Url("f.json?v=3"), StorageOption::Normal);
  EXPECT_EQ(first.data.loadType, LoadType::Cloud);
  EXPECT_EQ(first.data.message, "DONE");
  EXPECT_EQ(ReadFile(Device("f.json_v3")), "first");

  // The server's text changes so that the source shows in the result: "first" can now come only
  // from the device file. A new loader is used below so that nothing kept in the old one can
  // answer.
  server.Serve("f.json", "second");
  const Outcome again =
      Load(std::make_shared<BytesStorageReactive>(), server.Url("f.json?v=3"), StorageOption::Normal);
  EXPECT_EQ(again.reports, 1);
  EXPECT_EQ(again.data.loadType, LoadType::Local);
  EXPECT_EQ(Text(again.data), "first");
  EXPECT_EQ(server.Hits("f.json"), 1);

  // A new version downloads again and keeps the older device file.
  const Outcome newer = Load(reactive, server.Url("f.json?v=4"), StorageOption::Normal);
  EXPECT_EQ(newer.data.loadType, LoadType::Cloud);
  EXPECT_EQ(ReadFile(Device("f.json_v4")), "second");
  EXPECT_EQ(ReadFile(Device("f.json_v3")), "first");
}

TEST_F(StorageReactiveTest, FailedDownloadsFallBackAsTheOptionSays) {
  WriteFile(Device("gone.json_v0"), "kept");
  // The server has neither name, so each request ends in 404. With a device file present,
  // CloudPrioritized falls back to it and reports DONE, while CloudOnly passes it over and reports
  // the status line. Normal, with no copy anywhere, gives its own message.
  const struct {
    const char* name;
    StorageOption option;
    LoadType expected;
    const char* message;
  } cases[] = {
      {"missing.json", StorageOption::Normal, LoadType::Error, "Can't Download the file"},
      {"gone.json", StorageOption::CloudPrioritized, LoadType::Local, "DONE"},
      {"gone.json", StorageOption::CloudOnly, LoadType::Error, "HTTP/1.1 404 Not Found"},
  };
  for (const auto& c : cases) {
    const Outcome out = Load(std::make_shared<BytesStorageReactive>(), server.Url(c.name), c.option);
    EXPECT_EQ(out.reports, 1) << c.name;
    EXPECT_EQ(out.data.loadType, c.expected) << c.name;
    EXPECT_EQ(out.data.message, c.message) << c.name;
  }
  // A failed download must neither create a device file nor touch the one already there.
  EXPECT_FALSE(std::filesystem::exists(Device("missing.json_v0")));
  EXPECT_EQ(ReadFile(Device("gone.json_v0")), "kept");
}

TEST_F(StorageReactiveTest, EmptyAddressIsReportedAtOnce) {
  auto reactive = std::make_shared<BytesStorageReactive>();
  int reports = 0;
  reactive->AddCompletedListener([&](StorageReactive& r) {
    ++reports;
    EXPECT_EQ(r.receiveData().message, "URL is Empty");
    EXPECT_EQ(r.receiveData().loadType, LoadType::Error);
  });
  // White space alone counts as empty. The report comes inside this call, with no frame stepped,
  // so listeners must be added before the start.
  reactive->OnStartLoadData(*runner, "  \t", 5, StorageOption::Normal, true);
  EXPECT_EQ(reports, 1);
}

TEST_F(StorageReactiveTest, FileAddressesFromOutsideAreNeverRead) {
  // The file exists and is readable, so an error here comes from the kind of address and not from
  // a missing file.
  WriteFile(scratch.path() / "secret.txt", "secret");
  const Outcome out = Load(std::make_shared<BytesStorageReactive>(),
                           "file://" + (scratch.path() / "secret.txt").string(), StorageOption::Normal);
  EXPECT_EQ(out.data.loadType, LoadType::Error);
  EXPECT_EQ(Text(out.data), "");
  EXPECT_FALSE(std::filesystem::exists(Device("secret.txt_v0")));
}

TEST_F(StorageReactiveTest, AnUndecodableBodyFailsAndIsNeverSaved) {
  server.Serve("noise.mp3", "not audio at all");
  const Outcome out =
      Load(std::make_shared<MediaStorageReactive>(), server.Url("noise.mp3"), StorageOption::Normal);
  EXPECT_EQ(out.data.loadType, LoadType::Error);
  // Saving a body that can't be decoded would make the next Normal load find a bad copy, so
  // decoding has to succeed first.
  EXPECT_FALSE(std::filesystem::exists(Device("noise.mp3_v0")));
}

TEST_F(StorageReactiveTest, ADamagedDeviceCopyIsDownloadedAgain) {
  server.Serve("tap.wav", testsupport::SilentWav(480));
  // The device copy is found but can't be decoded. The loader then goes on to the server within
  // the same load, reports once and overwrites the file.
  WriteFile(Device("tap.wav_v0"), "damaged");
  auto reactive = std::make_shared<MediaStorageReactive>("default", MediaType::WAV);
  const Outcome out = Load(reactive, server.Url("tap.wav"), StorageOption::Normal);
  EXPECT_EQ(out.reports, 1);
  EXPECT_EQ(out.data.loadType, LoadType::Cloud);
  ASSERT_TRUE(reactive->clip());
  EXPECT_EQ(reactive->clip()->samples(), 480);
  EXPECT_EQ(ReadFile(Device("tap.wav_v0")), testsupport::SilentWav(480));
}

TEST_F(StorageReactiveTest, OnlyThePictureLoaderSendsItsHeaders) {
  std::string seen = "none";
  server.ServeWith("cover", [&](const httplib::Request& req, httplib::Response& res) {
    // A header that was not sent reads as an empty string here. The 404 below keeps a copy from
    // being stored, so the second loader has to make its own request too.
    seen = req.get_header_value("basicToken");
    res.status = 404;
  });
  auto picture = std::make_shared<TextureStorageReactive>();
  picture->SetHeader("basicToken", "t1");
  picture->SetHeader("basicToken", "t2");
  EXPECT_EQ(Load(picture, server.Url("cover"), StorageOption::Normal).data.loadType, LoadType::Error);
  // Setting the same header name again replaces the earlier value.
  EXPECT_EQ(seen, "t2");
  auto bytes = std::make_shared<BytesStorageReactive>();
  bytes->SetHeader("basicToken", "t3");
  Load(bytes, server.Url("cover"), StorageOption::Normal);
  EXPECT_EQ(seen, "");
}

TEST_F(StorageReactiveTest, WhenAllReportsOnceAfterEveryLoad) {
  std::vector<std::shared_ptr<StorageReactive>> loads = {std::make_shared<BytesStorageReactive>(),
                                                         std::make_shared<BytesStorageReactive>()};
  int reports = 0;
  bool allGood = true;
  float lastAverage = -1;
  // Subscribed before either load starts, so no progress or completion can be missed.
  auto all = ObservableReactive::WhenAll(loads);
  all->SubscribeOneData([&](bool isAllSuccess, const ObservableReactive::Storages& storages) {
    ++reports;
    allGood = isAllSuccess;
    EXPECT_EQ(storages.size(), 2u);
  });
  all->SubscribeOneProgress([&](float average) { lastAverage = average; });
  loads[0]->OnStartLoadData(*runner, server.Url("f.json"), 5, StorageOption::Normal, true);
  loads[1]->OnStartLoadData(*runner, server.Url("missing.json"), 5, StorageOption::Normal, true);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (reports == 0 && std::chrono::steady_clock::now() < giveUp) engine::Engine::Step(kFrame);
  for (int i = 0; i < 3; ++i) engine::Engine::Step(kFrame);  // a second report would come by now
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(allGood);
  // The average is taken over both loads: with one at 1 and the other at 0 or more, it is at least
  // (1 + 0) / 2 = 0.5.
  EXPECT_GE(lastAverage, 0.5f);  // the loaded one reached 1

  bool none = false;
  // An empty list has nothing to wait for, so it reports success during the subscription itself.
  ObservableReactive::WhenAll({})->SubscribeOneData([&](bool ok, const auto&) { none = ok; });
  EXPECT_TRUE(none);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(StorageReactiveTest, ALoaderWhoseHostGoesMidLoadIsLetGoWithoutAReport) {
  std::promise<void> release;
  // Shared because the handler is stored as a copyable function, and a plain future can't be
  // copied.
  std::shared_future<void> released = release.get_future().share();
  server.ServeWith("slow.json", [released](const httplib::Request&, httplib::Response& res) {
    // Holds the answer back until the promise is set, so the load is still under way while the
    // host is destroyed.
    released.wait();
    res.set_content("late", "application/octet-stream");
  });
  auto reactive = std::make_shared<BytesStorageReactive>();
  std::weak_ptr<StorageReactive> watch = reactive;
  int reports = 0;
  reactive->AddCompletedListener([&reports](StorageReactive&) { ++reports; });
  // A long address: the loader's routine waits holding copies that own memory.
  reactive->OnStartLoadData(*runner, server.Url("slow.json") + "?" + std::string(64, 'q'), 5,
                            StorageOption::Normal, true);
  // Drops the test's own pointer. From here the loader lives only as long as the running load
  // holds it.
  reactive.reset();
  for (int i = 0; i < 3; ++i) engine::Engine::Step(kFrame);
  EXPECT_FALSE(watch.expired()) << "a running load holds its loader";
  engine::GameObject::Destroy(runner->gameObject());
  for (int i = 0; i < 3; ++i) engine::Engine::Step(kFrame);
  // Let go after the host is gone, so the late answer has no load left to report to.
  release.set_value();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace game
