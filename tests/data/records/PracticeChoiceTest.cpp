// The practice choice's command-line form and what a run report shows of it.
#include <gtest/gtest.h>

#include "data/records/PracticeChoice.h"
#include "data/records/SessionGameData.h"

namespace {

using game::PracticeChoice;

TEST(PracticeChoiceTest, TheCommandLineFormReadsEveryPartAndRefusesOthers) {
  std::string error;
  // Bars are typed counting from 1 but kept counting from 0, so "2-4" is stored as 1 and 3.
  const auto choice = PracticeChoice::Parse("speed=50,bars=2-4,loop,wait", &error);
  ASSERT_TRUE(choice) << error;
  EXPECT_EQ(choice->speedPercent, 50);
  EXPECT_EQ(choice->barA, 1);
  EXPECT_EQ(choice->barB, 3);
  EXPECT_TRUE(choice->loop && choice->wait);
  // Each text breaks one rule, and a refusal has to leave a message as well as no choice. The
  // trailing comma in "speed=50," leaves an empty part, which is refused too.
  for (const char* bad : {"speed=55", "speed=40", "bars=3-2", "bars=0-2", "bars=x", "fast", "speed=50,"}) {
    error.clear();
    EXPECT_FALSE(PracticeChoice::Parse(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  // 77 goes down to 70, not to the nearer 80. Values outside the range end at 50 or 100.
  EXPECT_EQ(PracticeChoice::SnapSpeed(77), 70);
  EXPECT_EQ(PracticeChoice::SnapSpeed(20), 50);
  EXPECT_EQ(PracticeChoice::SnapSpeed(140), 100);
}

TEST(PracticeChoiceTest, TheRunRecordShowsAChoiceOnlyForAPracticeRunAndClearDropsIt) {
  game::SessionGameData run;
  EXPECT_FALSE(run.ToJson().contains("practice"));
  run.practice = PracticeChoice::Parse("speed=70,bars=3-3,wait", nullptr);
  const auto shown = run.ToJson()["practice"];
  // The report counts bars from 1 again, so "3-3" comes back as typed.
  EXPECT_EQ(shown.dump(), R"({"speedPercent":70,"barA":3,"barB":3,"loop":false,"wait":true})");
  run.Clear();
  EXPECT_FALSE(run.practice) << "the next run is no practice unless chosen again";
}

}  // namespace
