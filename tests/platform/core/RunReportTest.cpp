#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/RunReport.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Entries carry texts from outside (song titles, event values): a broken one must not stop the report.
TEST(RunReportTest, ABrokenTextIsWrittenReplacedNotThrown) {
  testsupport::ScratchFolder folder;
  std::filesystem::create_directories(folder.path());
  const std::string path = (folder.path() / "report.json").string();
  engine::RunReport::Clear();
  engine::RunReport::Append("titles", {{"name", std::string("F\xC3\xBCr Elise \xFF")}});
  ASSERT_TRUE(engine::RunReport::WriteTo(path));
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  const auto report = nlohmann::ordered_json::parse(text.str());
  EXPECT_EQ(report["titles"][0]["name"], "F\xC3\xBCr Elise \xEF\xBF\xBD");
  engine::RunReport::Clear();
}

}  // namespace
