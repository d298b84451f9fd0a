/*
 * Writes a replay as text, reads it back, and then spoils that text or its size to see what the
 * reader refuses. The tests start from the one replay that Sample() builds. The round trip
 * compares it field by field, the damage test swaps exact fragments of its text, and the size test
 * pads it on disk. The fragments quote both Sample's values and the spelling ToText gives them, so
 * a change to either has to be carried into the damage table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gameplay/replay/ReplayFile.h"
#include "tests/support/ScratchFolder.h"

using game::ReplayFile;

namespace {

ReplayFile Sample() {
  ReplayFile r;
  r.songId = 49;
  r.songName = "Für Elise";
  r.noteHash = std::string(64, 'a');
  r.version = "1.2.3";
  // The unsigned product wraps modulo 2^32, which spreads the entries over the whole 32-bit range:
  // i = 1 gives 2654435761 and i = 2 gives 1013904226. Large values like these would expose a
  // writer that goes through a signed or narrower type.
  for (std::uint32_t i = 0; i < 625; ++i) r.randomState.push_back(i * 2654435761u);
  r.randomState.back() = 17;
  r.instrument = "strings";
  r.autoplay = true;
  r.playSettings = {{"timing.audioOffsetMs", -12}};
  r.screenWidth = 540;
  r.screenHeight = 960;
  r.length = 12.345;
  engine::InputScriptEvent down;
  down.t = 0.5;
  down.pointer = 1;
  down.position = {472.5f, 720.0f};
  // The text stores each time as milliseconds since the event before it. The pointer event at 0.5
  // s becomes 500, and this one at 1.017 s becomes 1017 - 500 = 517, the numbers the damage table
  // quotes.
  engine::InputScriptEvent key;
  key.t = 1.017;
  key.type = engine::InputScriptEvent::Type::Key;
  key.key = "f";
  key.down = true;
  r.firstTime = true;
  r.freeRevives = 2;
  r.events = {down, key};
  return r;
}

TEST(ReplayFileTest, ItsTextReadsBackAsTheSameReplay) {
  const ReplayFile r = Sample();
  const game::ReplayRead read = ReplayFile::Parse(r.ToText());
  // Stops the test here when parsing failed, because the next line dereferences the optional.
  ASSERT_TRUE(read.replay) << read.error;
  const ReplayFile& back = *read.replay;
  EXPECT_EQ(back.songId, 49);
  EXPECT_EQ(back.songName, r.songName);
  EXPECT_EQ(back.noteHash, r.noteHash);
  EXPECT_EQ(back.version, r.version);
  EXPECT_EQ(back.randomState, r.randomState);
  EXPECT_EQ(back.instrument, "strings");
  EXPECT_TRUE(back.autoplay);
  EXPECT_EQ(back.playSettings, r.playSettings);
  EXPECT_TRUE(back.firstTime);
  EXPECT_EQ(back.freeRevives, 2);
  EXPECT_EQ(back.screenWidth, 540);
  EXPECT_EQ(back.screenHeight, 960);
  EXPECT_DOUBLE_EQ(back.length, 12.345);
  ASSERT_EQ(back.events.size(), 2u);
  EXPECT_DOUBLE_EQ(back.events[1].t, 1.017);
  EXPECT_EQ(back.events[1].key, "f");
  EXPECT_FLOAT_EQ(back.events[0].position.x, 472.5f);
}

// Each damage names what is wrong; none of them plays.
TEST(ReplayFileTest, DamagedReplaysAreRefusedWithWhatIsWrong) {
  const std::string good = Sample().ToText();
  // Each call damages a fresh copy of the good text, at the first match. A fragment that is no
  // longer in the text is reported by name, so a changed format cannot quietly turn a damage case
  // into an undamaged one. EXPECT is used because ASSERT works only in functions that return void.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "not a replay"},
      {good.substr(0, good.size() / 2), "not a replay"},
      {"[1, 2]", "\"replay\""},
      {replaced("\"replay\":1", "\"replay\":2"), "format 2"},
      {replaced("\"version\":\"1.2.3\"", "\"version\":3"), "version"},
      {replaced("\"id\":49", "\"id\":-4"), "song \"id\""},
      {replaced(std::string(64, 'a'), "abc"), "noteHash"},
      {replaced("\"random\":\"", "\"random\":\"!!"), "random"},
      {replaced("\"autoplay\":true", "\"autoplay\":\"yes\""), "autoplay"},
      {replaced("\"timing.audioOffsetMs\":-12", "\"timing.audioOffsetMs\":\"-12\""), "audioOffsetMs"},
      {replaced("[540,960]", "[0,960]"), "screen"},
      {replaced("\"freeRevives\":2", "\"freeRevives\":-1"), "freeRevives"},
      {replaced("\"length\":12.345", "\"length\":-1"), "length"},
      {replaced("[500,\"d\",1,472.5,720]", "[500,\"d\",1]"), "pointer row"},
      {replaced("[517,\"k\",\"f\",1]", "[517,\"q\",\"f\",1]"), "row type"},
  };
  for (const auto& c : cases) {
    const game::ReplayRead read = ReplayFile::Parse(c.text);
    EXPECT_FALSE(read.replay) << c.text;
    EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
  }
}

// The file starts with a well-formed replay and goes on with spaces, which JSON allows at the end,
// so its size is the only reason to refuse it.
TEST(ReplayFileTest, AHugeFileIsRefusedUnread) {
  const testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch.path());
  const std::string path = (scratch.path() / "huge.json").string();
  {
    // The block closes the stream, which flushes the text to disk before Load opens the file.
    std::ofstream out(path);
    out << Sample().ToText();
    out << std::string(ReplayFile::kLargestBytes, ' ');
  }
  const game::ReplayRead read = ReplayFile::Load(path);
  EXPECT_FALSE(read.replay);
  EXPECT_NE(read.error.find("limit"), std::string::npos) << read.error;
  EXPECT_NE(read.error.find("replays"), std::string::npos) << read.error;
}

}  // namespace
