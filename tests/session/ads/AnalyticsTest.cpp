// Analytics: how key/value pairs are read, the engine back end's lines (kinds kept), its roll at
// 1 MiB, a folder it cannot write, events before start-up, and what the Firebase back end sends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/services/FirebaseAnalyticsSimulator.h"
#include "platform/storage/AppInfo.h"
#include "session/ads/AnalyticHelper.h"
#include "session/ads/Analytic_Engine.h"
#include "tests/support/ScratchFolder.h"

namespace game {
namespace {

// A file that does not exist gives an empty list, and the newline that ends the last line adds no
// extra entry, so the size equals the number of lines written.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  // The start flag is static and outlives a test, so it is cleared here as well as in TearDown;
  // otherwise a test could begin with analytics already marked as started.
  void SetUp() override {
    engine::Engine::Reset();
    AnalyticBase::isInited = false;
    std::filesystem::create_directories(scratch.path());
    engine::AppInfo::SetDataFolder(scratch.path().string());
  }
  void TearDown() override {
    engine::Engine::Reset();
    AnalyticBase::isInited = false;
    // The list of back ends is static too. Left filled, it would carry this test's back ends into
    // the next one.
    AnalyticHelper::analytics.clear();
    engine::AppInfo::Reset();
  }
  testsupport::ScratchFolder scratch;
};

TEST_F(AnalyticsTest, PairsAreReadInOrderSkippingAbsentValuesAndStoppingAtABadKey) {
  using P = std::vector<AnalyticParam>;
  struct Case {
    const char* what;
    P parameters;
    std::string line;
  };
  // Each row isolates one rule. An absent value drops its key, and an empty key drops its value,
  // so only b remains of the second row. A key that is not text ends the reading: after 7, the
  // well-formed pair c, 3 is lost too. Of two equal keys the first value stays. The byte 0xFF is
  // not valid UTF-8 and becomes U+FFFD, the bytes EF BF BD. The double 2.0 keeps its decimal
  // point, unlike the integer 49.
  const Case cases[] = {
      {"kinds kept",
       P{std::string("id"), 49, std::string("play_time"), 23.45, std::string("from"), std::string("home")},
       R"({"t": 1.5, "name": "song_end", "params": {"id": 49, "play_time": 23.45, "from": "home"}})"},
      {"absent value, empty key",
       P{std::string("a"), std::monostate{}, std::string(""), 1, std::string("b"), 2},
       R"({"t": 1.5, "name": "song_end", "params": {"b": 2}})"},
      {"odd length", P{std::string("a"), 1, std::string("b")},
       R"({"t": 1.5, "name": "song_end", "params": {"a": 1}})"},
      {"key not text", P{std::string("a"), 1, 7, 2, std::string("c"), 3},
       R"({"t": 1.5, "name": "song_end", "params": {"a": 1}})"},
      {"key twice", P{std::string("a"), 1, std::string("a"), 2},
       R"({"t": 1.5, "name": "song_end", "params": {"a": 1}})"},
      {"texts escaped, broken UTF-8 replaced, accents kept",
       P{std::string("q"), std::string("a\"b\\\n"), std::string("bad"), std::string("x\xff"),
         std::string("name"), std::string("Für Elise")},
       "{\"t\": 1.5, \"name\": \"song_end\", \"params\": {\"q\": \"a\\\"b\\\\\\n\", \"bad\": "
       "\"x\xef\xbf\xbd\", "
       "\"name\": \"Für Elise\"}}"},
      {"whole and odd numbers", P{std::string("a"), 2.0, std::string("b"), 1e21, std::string("c"), -0.5},
       R"({"t": 1.5, "name": "song_end", "params": {"a": 2.0, "b": 1e+21, "c": -0.5}})"},
  };
  // Reading and formatting are called directly with a fixed time of 1.5, so this test needs no
  // started back end and no file.
  for (const Case& c : cases)
    EXPECT_EQ(Analytic_Engine::EventLine(1.5, "song_end", AnalyticBase::ReadPairs(c.parameters, "test")),
              c.line)
        << c.what;
}

// Four events go in and two lines come out: song_start comes before Init, and the event with an
// empty name is not written. An event without pairs still gets its line, with empty params.
TEST_F(AnalyticsTest, EventsBeforeStartUpAreDroppedAndAfterItWrittenOneALine) {
  AnalyticHelper::Log("song_start", {std::string("id"), 1});
  engine::GameObject::Create("AnalyticHelper")->AddComponent<AnalyticHelper>();  // brings both back ends
  AnalyticHelper::Init();
  AnalyticHelper::Log("song_end", {std::string("id"), 49});
  AnalyticHelper::Log("", {});
  AnalyticHelper::Log("home_click");
  EXPECT_EQ(Lines(scratch.path() / Analytic_Engine::kFileName),
            (std::vector<std::string>{R"({"t": 0.0, "name": "song_end", "params": {"id": 49}})",
                                      R"({"t": 0.0, "name": "home_click", "params": {}})"}));
}

TEST_F(AnalyticsTest, PastOneMebibyteTheFileRollsOver) {
  Analytic_Engine backEnd;
  backEnd.InitializeAnalytics();
  {
    // The inner block closes the stream, so the whole content is on disk before LogEvent looks at
    // the file. The filler and its newline make kRollBytes - 9 bytes, still under the limit, but
    // the event line is longer than the 9 bytes left.
    std::ofstream full(scratch.path() / Analytic_Engine::kFileName);
    full << std::string(Analytic_Engine::kRollBytes - 10, 'x') << '\n';
  }
  backEnd.LogEvent("song_end", {std::string("id"), 49});
  // The rolled file has exactly the size of the filler, so the event that caused the roll went
  // into the new file, as its single line.
  EXPECT_EQ(std::filesystem::file_size(scratch.path() / Analytic_Engine::kRolledFileName),
            Analytic_Engine::kRollBytes - 9);
  EXPECT_EQ(Lines(scratch.path() / Analytic_Engine::kFileName).size(), 1u);
}

TEST_F(AnalyticsTest, AFolderThatCannotBeWrittenLosesTheEventsButNotTheGame) {
  // A folder where the file should be: every open fails.
  std::filesystem::create_directories(scratch.path() / Analytic_Engine::kFileName);
  Analytic_Engine backEnd;
  backEnd.InitializeAnalytics();
  backEnd.LogEvent("song_end", {std::string("id"), 49});
  // The second event runs the failing path again after a first failure. An exception leaving
  // either call would fail the test.
  backEnd.LogEvent("song_end", {std::string("id"), 50});
  EXPECT_TRUE(std::filesystem::is_directory(scratch.path() / Analytic_Engine::kFileName));
}

TEST_F(AnalyticsTest, FirebaseGetsTheUserIdAndValidTextsOnceAnalyticsHasStarted) {
  // The fixture does not clear the run report, so the test does it before and after; entries from
  // elsewhere would shift the indexes below.
  engine::RunReport::Clear();
  engine::GameObject::Create("AnalyticHelper")->AddComponent<AnalyticHelper>();
  AnalyticHelper::Init();
  AnalyticHelper::Log("song_end", {std::string("id"), 49, std::string("play_time"), 23.45,
                                   std::string(" song type "), std::string("hot - new")});
  AnalyticHelper::Log("fn_app_open");
  const auto& sent = engine::RunReport::Root()["firebase"];
  // Two entries come from start-up, collection and then user_id, and one from each event. The
  // assertion stops the test before a short list is indexed.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0]["call"], "collection");
  EXPECT_EQ(sent[1]["call"], "user_id");
  EXPECT_EQ(engine::FirebaseAnalyticsSimulator::UserId(), engine::AppInfo::DeviceId());
  EXPECT_EQ(sent[2]["name"], "song_end");
  // Numbers go out as text here, unlike in the engine back end's lines. The key loses its outer
  // blanks before the inner one becomes an underscore, and the blank, hyphen and blank in "hot -
  // new" become three.
  EXPECT_EQ(sent[2]["params"].dump(), R"({"id":"49","play_time":"23.45","song_type":"hot___new"})");
  EXPECT_EQ(sent[3]["params"].dump(), "{}");
  engine::RunReport::Clear();
}

TEST_F(AnalyticsTest, ASecondStartSaysSoForEachBackEnd) {
  engine::GameObject::Create("AnalyticHelper")->AddComponent<AnalyticHelper>();
  AnalyticHelper::Init();
  // Capturing starts after the first Init, so the counts cover the repeated call alone.
  engine::LogCapture log;
  AnalyticHelper::Init();
  EXPECT_EQ(log.Count("<Analytic_Firebase> IS ALREADY INITED"), 1);
  EXPECT_EQ(log.Count("<Analytic_Engine> IS ALREADY INITED"), 1);
}

TEST(FirebaseNamesTest, TrimmedWithBlanksAndHyphensAsUnderscores) {
  // Trimming comes before replacement: three blanks give an empty name, not three underscores.
  const std::pair<const char*, const char*> cases[] = {
      {"  song_end ", "song_end"}, {"a b-c", "a_b_c"}, {"hot - new", "hot___new"}, {"   ", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(Analytic_Firebase::ValidateFirebaseName(in), out) << in;
}

}  // namespace
}  // namespace game
