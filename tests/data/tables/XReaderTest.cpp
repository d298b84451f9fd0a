/*
 * Checks the table reader that turns delimited text into records. A record type lists its fields
 * with names and kinds, the header line matches columns to those names, and each cell is converted
 * by the kind of its field. The tests go from single cells to whole tables, then to the one-record
 * vertical form, the key and value form, and conversion without a record. Many of them fix what
 * happens to cells that do not read, where a field may keep its default, become zero or drop an
 * item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/XReader.h"
#include "platform/core/Log.h"

using namespace game;

namespace {

enum class Shade { Light = 0, Dark = 1 };

// Most defaults are unlike zero or empty, so a field left alone can be told from one that was set
// to zero. A count of 7 after a parse means that nothing was written.
struct Row {
  std::string name;
  int count = 7;
  float speed = 1.5f;
  bool on = true;
  engine::Vector3 position{9, 9, 9};
  Shade shade = Shade::Light;
  std::vector<int> ids;
  std::vector<std::string> tags;
  // A list of floats is a kind the reader does not convert: its cell is refused and the list stays
  // empty.
  std::vector<float> other;

  // The list is built once and lives until the program ends, so the references FieldNamed gives
  // out stay valid.
  static const std::vector<XField<Row>>& XFields() {
    static const std::vector<XField<Row>> fields = {
        XFieldOf("name", &Row::name, XName{"title"}),
        XFieldOf("count", &Row::count),
        XFieldOf("speed", &Row::speed),
        XFieldOf("on", &Row::on),
        XFieldOf("position", &Row::position),
        XEnumFieldOf("shade", &Row::shade, {{"Light", 0}, {"Dark", 1}}),
        XFieldOf("ids", &Row::ids),
        XFieldOf("tags", &Row::tags),
        XFieldOf("other", &Row::other),
    };
    return fields;
  }
};

// Looks up the main name only, so "title" would not be found here. It throws on a wrong name so
// that a typing slip in a case cannot pass unseen.
const XField<Row>& FieldNamed(std::string_view name) {
  for (const XField<Row>& f : Row::XFields())
    if (f.name == name) return f;
  throw std::logic_error("no field");
}

TEST(XReaderTest, ConvertsCellsByFieldKind) {
  struct Case {
    const char* field;
    const char* cell;
    // What ParseField should return: whether it wrote to the field. It can be true for a bad cell,
    // as when "x" turns the switch off.
    bool set;
    std::string after;  // the field afterwards, printed
  };
  auto print = [](const Row& r, std::string_view field) -> std::string {
    if (field == "name") return r.name;
    if (field == "count") return std::to_string(r.count);
    if (field == "speed") return std::to_string(r.speed);
    if (field == "on") return r.on ? "yes" : "no";
    if (field == "position")
      return std::to_string(r.position.x) + " " + std::to_string(r.position.y) + " " +
             std::to_string(r.position.z);
    if (field == "shade") return std::to_string(static_cast<int>(r.shade));
    std::string out;
    if (field == "ids")
      for (int i : r.ids) out += std::to_string(i) + "|";
    if (field == "tags")
      for (const std::string& t : r.tags) out += t + "|";
    return out;
  };
  // The kinds fail differently. A bad number leaves the field alone, but a bad part of a position
  // becomes 0 while a missing part refuses the whole cell. Number lists skip items that do not
  // read, so "1,x,3" gives 1 and 3. Text lists drop the empty end piece but keep spaces. Enums
  // take an exact name or a listed number, so "dark" and 5 are refused.
  const std::vector<Case> cases = {
      {"name", "", true, ""},
      {"count", "12", true, "12"},
      {"count", "-3", true, "-3"},
      {"count", "12.5", false, "7"},
      {"count", "", false, "7"},
      {"speed", "2.25", true, "2.250000"},
      {"speed", "fast", false, "1.500000"},
      {"on", "1", true, "yes"},
      {"on", "0", true, "no"},
      {"on", "x", true, "no"},
      {"on", "true", false, "yes"},
      {"position", "1,2.5,x", true, "1.000000 2.500000 0.000000"},
      {"position", "1,2", false, "9.000000 9.000000 9.000000"},
      {"shade", "Dark", true, "1"},
      {"shade", "1", true, "1"},
      {"shade", "dark", false, "0"},
      {"shade", "5", false, "0"},
      {"ids", "1,x,3", true, "1|3|"},
      {"tags", "hot,new,", true, "hot|new|"},
      {"tags", "hot, new", true, "hot| new|"},
      {"other", "1,2", false, ""},
  };
  for (const Case& c : cases) {
    // A fresh row for each case, since the expected text of a refused cell is the default.
    Row row;
    EXPECT_EQ(XReader::ParseField(row, FieldNamed(c.field), c.cell), c.set) << c.field << " " << c.cell;
    EXPECT_EQ(print(row, c.field), c.after) << c.field << " " << c.cell;
  }
}

TEST(XReaderTest, IntCellThatDoesNotReadIsLogged) {
  engine::LogCapture log;
  Row row;
  XReader::ParseField(row, FieldNamed("count"), "abc");
  EXPECT_EQ(log.Count("Parse int fail: val abc", engine::LogLevel::Warning), 1);
}

TEST(XReaderTest, LoadsRowsByHeaderNameWithTheReadingRules) {
  struct Case {
    const char* why;
    std::string text;
    std::vector<std::pair<std::string, int>> rows;  // name, count
  };
  // The empty header cell is skipped and does not hold a place: "count", "", "name" leaves two
  // columns, so in the row "3", "a" the second cell goes to name. A blank line still makes a
  // record, with the default count of 7.
  const std::vector<Case> cases = {
      {"columns in any order, unknown headers ignored",
       "count\tx\tname\n3\t?\ta\n4\t?\tb",
       {{"a", 3}, {"b", 4}}},
      {"an empty header cell takes no column", "count\t\tname\n3\ta", {{"a", 3}}},
      {"second name", "title\tcount\na\t1\n", {{"a", 1}}},
      {"CRLF reads as LF", "name\tcount\r\na\t1\r\nb\t2\r\n", {{"a", 1}, {"b", 2}}},
      {"a blank line gives a default record", "name\tcount\na\t1\n\nb\t2", {{"a", 1}, {"", 7}, {"b", 2}}},
      {"header only", "name\tcount\n", {}},
      {"cells are trimmed", "name\tcount\n  a \t 5 \n", {{"a", 5}}},
  };
  for (const Case& c : cases) {
    std::optional<std::vector<Row>> rows = XReader::Load<Row>(c.text, '\t');
    ASSERT_TRUE(rows) << c.why;
    std::vector<std::pair<std::string, int>> got;
    for (const Row& r : *rows) got.emplace_back(r.name, r.count);
    EXPECT_EQ(got, c.rows) << c.why;
  }
  // Empty text gives no list at all, while a header without rows gives an empty list.
  EXPECT_FALSE(XReader::Load<Row>("", '\t'));
}

TEST(XReaderTest, ExtraCellsAreWarnedOncePerCellAndDropped) {
  engine::LogCapture log;
  std::optional<std::vector<Row>> rows = XReader::Load<Row>("name\tcount\na\t1\tx\ty\n", '\t');
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].name, "a");
  EXPECT_EQ((*rows)[0].count, 1);
  // The header has two columns and the row four cells, so "x" and "y" each bring one warning.
  EXPECT_EQ(log.Count("Songthing wrong, value out of attribute range", engine::LogLevel::Warning), 2);
}

TEST(XReaderTest, VerticalDataFillsOneRecordAndIgnoresAnUnfinishedLine) {
  Row row = XReader::LoadVerticalData<Row>("title=a\ncount=4=5\nspeed=3", '=');
  EXPECT_EQ(row.name, "a");
  EXPECT_EQ(row.count, 45);  // further separators are dropped
  // The last line has no line break after it, so speed=3 is not taken and the default stays.
  EXPECT_FLOAT_EQ(row.speed, 1.5f);
}

TEST(XReaderTest, HorizontalDataGivesOnePairPerLine) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& pair : XReader::GetHorizontalData(" k1 \t v1 \t more\r\nk2\tv2\n", '\t'))
    pairs.push_back(pair);
  // The cells after the key are joined without the separator and trimmed only at the outer ends,
  // which leaves two spaces between "v1" and "more".
  EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"k1", "v1  more"}, {"k2", "v2"}}));

  pairs.clear();
  for (const auto& pair : XReader::GetHorizontalData("k\tv", '\t')) pairs.push_back(pair);
  // Unlike the vertical form, a last line without a line break still counts.
  EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"k", "v"}}));
  EXPECT_EQ(XReader::GetHorizontalData("", '\t').begin(), XReader::GetHorizontalData("", '\t').end());
}

TEST(XReaderTest, GetValueConvertsWithoutATarget) {
  engine::LogCapture log;
  // With no field to leave alone, an unreadable number becomes 0 and the log gets a warning.
  EXPECT_EQ(XReader::GetValue({XKind::Int, {}}, "x"), XValue(0));
  EXPECT_EQ(XReader::GetValue({XKind::Float, {}}, "y"), XValue(0.0f));
  EXPECT_TRUE(log.Contains("Parse int fail: val x"));
  EXPECT_TRUE(log.Contains("Parse float fail: val y"));
  // An empty number cell gives the bool false, not the number 0, so a caller must check which type
  // it holds.
  EXPECT_EQ(XReader::GetValue({XKind::Int, {}}, ""), XValue(false));
  EXPECT_EQ(XReader::GetValue({XKind::Text, {}}, " a "), XValue(std::string(" a ")));
  // These kinds give no value here, though ParseField can fill a field of either.
  EXPECT_FALSE(XReader::GetValue({XKind::Bool, {}}, "true"));
  EXPECT_FALSE(XReader::GetValue({XKind::IntList, {}}, "1,2"));
  EXPECT_EQ(XReader::GetVector3("1,2,3"), engine::Vector3(1, 2, 3));
  // A fourth part makes the whole text unreadable, so the first three are not used.
  EXPECT_EQ(XReader::GetVector3("1,2,3,4"), engine::Vector3::Zero());
}

}  // namespace
