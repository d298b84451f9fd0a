// The developer switches: off in a fresh store, kept under "dev.", a run's own switch not stored,
// and the report's list of the switches that were on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/config/DevSwitches.h"
#include "platform/storage/Settings.h"
#include "tests/support/ScratchFolder.h"

namespace game {
namespace {

class DevSwitchesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Open((scratch.path() / "prefs.json").string());
    DevSwitches::ResetRun();
  }
  void TearDown() override {
    DevSwitches::ResetRun();
    engine::Settings::Close();
  }
  testsupport::ScratchFolder scratch;
};

TEST_F(DevSwitchesTest, AllOffInAFreshStoreAndKeptAcrossStarts) {
  for (DevSwitch which : DevSwitches::kAll) EXPECT_FALSE(DevSwitches::On(which)) << DevSwitches::Name(which);
  EXPECT_TRUE(DevSwitches::UsedThisRun().empty());
  DevSwitches::Set(DevSwitch::TestMode, true);
  DevSwitches::SetCatalogueAddress("https://example.test/list.tsv");
  ASSERT_TRUE(engine::Settings::FlushSaves());
  engine::Settings::Open((scratch.path() / "prefs.json").string());  // the next start
  EXPECT_EQ(engine::Settings::GetInt("dev.testMode"), 1);
  EXPECT_TRUE(DevSwitches::On(DevSwitch::TestMode));
  EXPECT_EQ(DevSwitches::CatalogueAddress(), "https://example.test/list.tsv");
  DevSwitches::Set(DevSwitch::TestMode, false);
  EXPECT_FALSE(engine::Settings::HasKey("dev.testMode"));
}

TEST_F(DevSwitchesTest, TheReportNamesEverySwitchThatWasOnDuringTheRun) {
  DevSwitches::SetForRun(DevSwitch::AutoPlay, true);  // --autoplay
  EXPECT_FALSE(engine::Settings::HasKey("dev.autoPlay"));
  DevSwitches::Set(DevSwitch::PerfectBand, true);
  DevSwitches::Set(DevSwitch::PerfectBand, false);  // on for a while: still named
  DevSwitches::NoteCatalogueReplaced();
  EXPECT_EQ(DevSwitches::UsedThisRun(),
            (std::vector<std::string>{"autoPlay", "perfectBand", "catalogueAddress"}));
}

TEST_F(DevSwitchesTest, AHeldSwitchKeepsItsValueOverTheStoredOneUntilReleased) {
  DevSwitches::Set(DevSwitch::AutoPlay, true);    // this player keeps automatic play on
  DevSwitches::Hold(DevSwitch::AutoPlay, false);  // a replay recorded without it
  EXPECT_FALSE(DevSwitches::On(DevSwitch::AutoPlay));
  DevSwitches::Set(DevSwitch::AutoPlay, false);
  DevSwitches::Hold(DevSwitch::AutoPlay, true);
  EXPECT_TRUE(DevSwitches::On(DevSwitch::AutoPlay));
  DevSwitches::Hold(DevSwitch::AutoPlay, std::nullopt);
  EXPECT_FALSE(DevSwitches::On(DevSwitch::AutoPlay));  // released: the stored switch again, not a leftover
}

}  // namespace
}  // namespace game
