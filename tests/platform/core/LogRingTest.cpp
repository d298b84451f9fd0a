// The log ring the viewer reads: order, overwriting past its capacity, long lines cut at a
// character, and whole lines from writers on several threads at once.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/LogRing.h"

namespace {

using engine::LogLevel;
using engine::LogRing;

// Drain takes `position` by reference and moves it on, so a second call with the same variable
// yields just the lines pushed since. `lost`, when given, receives Drain's return value, the
// number of lines overwritten before this reader reached them.
std::vector<std::string> DrainAll(const LogRing& ring, std::uint64_t& position,
                                  std::uint64_t* lost = nullptr) {
  std::vector<std::string> lines;
  const std::uint64_t dropped =
      ring.Drain(position, [&](LogLevel, std::string_view text) { lines.emplace_back(text); });
  if (lost) *lost = dropped;
  return lines;
}

TEST(LogRing, HandsOverLinesInOrderWithTheirLevelsOnce) {
  auto ring = std::make_unique<LogRing>();
  ring->Push(LogLevel::Info, "one");
  ring->Push(LogLevel::Error, "two");
  std::uint64_t position = 0;
  std::vector<LogLevel> levels;
  ring->Drain(position, [&](LogLevel level, std::string_view) { levels.push_back(level); });
  EXPECT_EQ(levels, (std::vector<LogLevel>{LogLevel::Info, LogLevel::Error}));
  // The same position serves all the drains here: this one finds nothing new, and the next one
  // hands over "three" alone.
  EXPECT_TRUE(DrainAll(*ring, position).empty());
  ring->Push(LogLevel::Warning, "three");
  EXPECT_EQ(DrainAll(*ring, position), std::vector<std::string>{"three"});
}

TEST(LogRing, KeepsTheNewestLinesAndCountsTheOverwrittenOnes) {
  auto ring = std::make_unique<LogRing>();
  const std::size_t extra = 10;
  // Each line is its own index, so the survivors tell which lines went: with 10 extra pushes, 0 to
  // 9 are overwritten and the oldest line left reads "10".
  for (std::size_t i = 0; i < LogRing::kCapacity + extra; ++i) ring->Push(LogLevel::Info, std::to_string(i));
  std::uint64_t position = 0, lost = 0;
  const std::vector<std::string> lines = DrainAll(*ring, position, &lost);
  EXPECT_EQ(lost, extra);
  ASSERT_EQ(lines.size(), LogRing::kCapacity);
  EXPECT_EQ(lines.front(), std::to_string(extra));
  EXPECT_EQ(lines.back(), std::to_string(LogRing::kCapacity + extra - 1));
}

TEST(LogRing, CutsALongLineAtACharacterAndMarksTheCut) {
  auto ring = std::make_unique<LogRing>();
  // The mark at the end takes three bytes, which leaves kTextBytes - 3 for text. The letters fill
  // all but one of those, and a two-byte character does not fit into one byte, so the cut has to
  // step back to the last letter.
  std::string longLine(LogRing::kTextBytes - 4, 'a');
  for (int i = 0; i < 10; ++i) longLine += "\u00e9";  // two bytes each: the cut falls inside one
  ring->Push(LogLevel::Info, longLine);
  std::uint64_t position = 0;
  const std::vector<std::string> lines = DrainAll(*ring, position);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LE(lines[0].size(), LogRing::kTextBytes);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "\u2026");
  const std::string kept = lines[0].substr(0, lines[0].size() - 3);
  EXPECT_EQ(longLine.compare(0, kept.size(), kept), 0);
  // A UTF-8 lead byte such as 0xC3 has its top two bits set, so a text ending in one has lost the
  // rest of its character.
  EXPECT_NE(static_cast<unsigned char>(kept.back()) & 0xC0, 0xC0) << "no character split";
}

TEST(LogRing, LinesFromManyThreadsArriveWhole) {
  auto ring = std::make_unique<LogRing>();
  constexpr int kThreads = 4, kEach = 400;  // 1,600 lines: none is overwritten
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([&ring, t] {
      for (int i = 0; i < kEach; ++i)
        ring->Push(LogLevel::Debug, "thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  std::uint64_t position = 0;
  std::vector<std::string> lines;
  // The join sits inside the loop, so while the first writers are drained the later ones may still
  // be pushing. Lines that come after a writer's drain are picked up by a later one, at the latest
  // by the drain after the loop, when all the writers have ended.
  for (std::thread& w : writers) {  // read while they write
    for (const std::string& line : DrainAll(*ring, position)) lines.push_back(line);
    w.join();
  }
  for (const std::string& line : DrainAll(*ring, position)) lines.push_back(line);
  // 1,600 lines in the list and as many in the set mean that no line was lost or handed over
  // twice.
  std::set<std::string> unique(lines.begin(), lines.end());
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEach));
  EXPECT_EQ(unique.size(), lines.size());
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
}

}  // namespace
