// Reminders at a fixed clock (what is scheduled, cancelled, dropped and shown) and push messages
// (registration, token, messages, topics).
#include <gtest/gtest.h>

#include <ctime>

#include "data/config/RemoteConfig.h"
#include "data/storage/MainThread.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/LocalNotifier.h"
#include "platform/services/MessagingClient.h"
#include "platform/storage/AppInfo.h"
#include "platform/storage/Settings.h"
#include "session/ads/AnalyticHelper.h"
#include "session/l10n/Localization.h"
#include "session/notify/LocalPushService.h"
#include "session/notify/MessageHelper.h"
#include "tests/support/ScratchFolder.h"

namespace {

using Clock = std::chrono::system_clock;
using game::LocalPushService;

// Tests the reminders of LocalPushService and the push messages of MessageHelper without waiting
// for real time or a real messaging service. Times are built in the machine's local zone, with
// mktime left to decide on daylight saving, so the expected hours hold in any zone. The fixture's
// clock reads the member now, and a test moves time by assigning it and stepping a frame. Outcomes
// are read from Scheduled, from the log or from the MessagingClient singleton, which is reset
// around each test.
Clock::time_point Local(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&t));
}

class NotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    game::Localization::Reset();
    // A default configuration replaces one that an earlier test may have set, such as the one with
    // its own notification texts.
    game::SetCurrentRemoteConfig(std::make_shared<const game::RemoteConfig>());
    engine::LocalNotifier::SetHeadless(true);
    // One hour before the 19:00 at which reminders are due.
    now = Local(2027, 1, 4, 18, 0);
    // The lambda reads the fixture's own member, so TearDown has to put the system clock back
    // before the fixture is gone.
    LocalPushService::clock = [this] { return now; };
    engine::AppInfo::SetDataFolder(scratch.path().string());
    engine::Settings::Close();
    engine::Settings::Open((scratch.path() / "prefs.json").string());
    engine::MessagingClient::Instance().Reset();
    // This flag is static; left true, it would let the message helper register before a test has
    // started analytics.
    game::AnalyticBase::isInited = false;
  }
  void TearDown() override {
    engine::Engine::Reset();
    LocalPushService::clock = [] { return Clock::now(); };
    engine::MessagingClient::Instance().Reset();
    game::AnalyticBase::isInited = false;
    engine::Settings::Close();
    engine::AppInfo::Reset();
  }
  LocalPushService* Push() { return engine::GameObject::Create("Push")->AddComponent<LocalPushService>(); }

  testsupport::ScratchFolder scratch;
  Clock::time_point now;
};

TEST_F(NotificationsTest, BackgroundSchedulesThreeEveningsComingBackCancels) {
  LocalPushService* push = Push();
  push->Init();
  push->OnApplicationPause(true);
  ASSERT_EQ(push->Scheduled().size(), 3u);
  // The reminders fall one, three and seven days after 4 January. The 19:00 of the same day is
  // still ahead but is not used.
  const Clock::time_point expected[] = {Local(2027, 1, 5, 19, 0), Local(2027, 1, 7, 19, 0),
                                        Local(2027, 1, 11, 19, 0)};
  const char* texts[] = {"Your piano misses you!", "New day, new song!", "Beat your best today!"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(push->Scheduled()[i].fireTime, expected[i]) << i;
    EXPECT_EQ(push->Scheduled()[i].title, "Lanesong");
    EXPECT_EQ(push->Scheduled()[i].content, texts[i]);
  }
  push->OnApplicationPause(true);  // again: replaced, not doubled
  EXPECT_EQ(push->Scheduled().size(), 3u);
  push->OnApplicationPause(false);
  EXPECT_TRUE(push->Scheduled().empty());
  push->OnApplicationPause(true);
  // Init also clears what is pending, so reminders left from before do not outlive a new start.
  push->Init();
  EXPECT_TRUE(push->Scheduled().empty());
}

TEST_F(NotificationsTest, TextsComeFromTheTableAndWrap) {
  auto config = std::make_shared<game::RemoteConfig>();
  // Two keys serve three reminders, so the third wraps round to the first key: 31, 40, 31.
  config->notificationTexts = {"31", "40"};
  game::SetCurrentRemoteConfig(config);
  ASSERT_TRUE(game::Localization::Init(
      "Key\tEnglish\tGerman\n31\tNew day, new song!\tNeuer Tag, neues Lied!\n", "German", '\t'));
  LocalPushService* push = Push();
  push->ScheduleNextDaysNotification();
  ASSERT_EQ(push->Scheduled().size(), 3u);
  EXPECT_EQ(push->Scheduled()[0].content, "Neuer Tag, neues Lied!");
  EXPECT_EQ(push->Scheduled()[1].content, "40");  // a key the table lacks shows itself
  EXPECT_EQ(push->Scheduled()[2].content, "Neuer Tag, neues Lied!");
  // TearDown does not reset Localization, so the German table is dropped here and cannot reach a
  // later test.
  game::Localization::Reset();
}

TEST_F(NotificationsTest, PastTimesAreDroppedDueOnesShowWhileTheGameRuns) {
  LocalPushService* push = Push();
  engine::LogCapture log;
  // One minute in the past: the reminder must be dropped with a log line, not shown late.
  push->CreateNotification("Lanesong", "late", now - std::chrono::minutes(1), "");
  EXPECT_TRUE(push->Scheduled().empty());
  EXPECT_TRUE(log.Contains("already past, dropped"));
  push->ScheduleNextDaysNotification();
  // The clock stands exactly at the first fire time, so a reminder counts as due when the times
  // are equal, not only after.
  now = Local(2027, 1, 5, 19, 0);
  engine::Engine::Step(1.0 / 60.0);
  EXPECT_EQ(log.Count("-----> Local notification: Lanesong: Your piano misses you!"), 1);
  EXPECT_EQ(push->Scheduled().size(), 2u);
  // The clock has not moved, so a second frame must not show the same reminder again.
  engine::Engine::Step(1.0 / 60.0);
  EXPECT_EQ(log.Count("-----> Local notification: "), 1);
}

TEST_F(NotificationsTest, SecondServiceIsIgnored) {
  LocalPushService* first = Push();
  LocalPushService* second = Push();
  EXPECT_EQ(LocalPushService::Instance, first);
  // Only the first service may schedule; if the second did too, the player would get each reminder
  // twice.
  second->OnApplicationPause(true);
  EXPECT_TRUE(second->Scheduled().empty());
}

class MessagesTest : public NotificationsTest {
 protected:
  // Creates the MainThread component before the helper. Both are new objects on each call, so a
  // test calls this once.
  game::MessageHelper* Helper() {
    engine::GameObject::Create("MainThread")->AddComponent<game::MainThread>();
    return engine::GameObject::Create("Messages")->AddComponent<game::MessageHelper>();
  }
};

TEST_F(MessagesTest, RegistersOnceAnalyticsHasStartedAndLogsMessages) {
  game::MessageHelper* helper = Helper();
  // The helper runs a frame while analytics is still off, so the first message below must find no
  // listener.
  engine::Engine::Step(1.0 / 60.0);
  engine::LogCapture log;
  engine::MessagingClient::Instance().Deliver({"S"});
  EXPECT_FALSE(log.Contains("FB Received"));  // not registered before analytics starts
  engine::GameObject::Create("AnalyticHelper")->AddComponent<game::AnalyticHelper>();
  game::AnalyticHelper::Init();
  // Gives the helper two frames to notice that analytics has started and to register.
  engine::Engine::Step(1.0 / 60.0);
  engine::Engine::Step(1.0 / 60.0);
  engine::MessagingClient::Instance().Deliver({"S"});
  EXPECT_EQ(log.Count("FB Received a new message from: S"), 1);
  EXPECT_EQ(log.Count("sim-"), 0);    // the token is never logged
  EXPECT_EQ(helper->GetToken(), "");  // nor kept
  // The token is looked up in order: the helper's own pushToken, then the stored setting, then an
  // empty text. With both set, "mine" wins over "stored".
  engine::Settings::SetString(game::MessageHelper::kStoredTokenKey, "stored");
  EXPECT_EQ(helper->GetToken(), "stored");
  helper->pushToken = "mine";
  EXPECT_EQ(helper->GetToken(), "mine");
}

TEST_F(MessagesTest, FailedRegistrationIsLogged) {
  // Set before the helper exists, so that its first attempt to register is the one that fails.
  // Analytics is started beforehand too, so that the attempt comes within a single frame.
  engine::MessagingClient::Instance().failNextRegistration = "no service";
  engine::GameObject::Create("AnalyticHelper")->AddComponent<game::AnalyticHelper>();
  game::AnalyticHelper::Init();
  engine::LogCapture log;
  Helper();
  engine::Engine::Step(1.0 / 60.0);
  EXPECT_TRUE(log.Contains("Error while register FirebaseMessaging events: no service"));
  // After the failure no listener may remain, so a delivered message leaves no trace in the log.
  engine::MessagingClient::Instance().Deliver({"S"});
  EXPECT_FALSE(log.Contains("FB Received"));
}

TEST_F(MessagesTest, TopicsAreKept) {
  game::MessageHelper* helper = Helper();
  helper->Subcribe("news");
  helper->Subcribe("sale");
  helper->UnSubcribe("sale");
  // The topics live in the client singleton, which SetUp has reset, so the set holds only what
  // this test subscribed to and did not give up again.
  EXPECT_EQ(engine::MessagingClient::Instance().Topics(), (std::set<std::string>{"news"}));
}

}  // namespace
