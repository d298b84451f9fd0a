/*
 * Compares the planner's start-order sort with std::stable_sort on lists of many shapes. Start
 * times are turned into NoteTiming records, and both sorts return indices into that list. The
 * results must agree index by index, so notes with equal starts have to keep their list order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "gameplay/notes/TilePlan.h"

namespace {

using game::NoteTiming;
using game::TilePlanner;

// The identity order 0, 1, 2 and so on, the input for both sorts; the notes themselves never move.
std::vector<std::uint32_t> AllOf(const std::vector<NoteTiming>& notes) {
  std::vector<std::uint32_t> order(notes.size());
  std::iota(order.begin(), order.end(), 0u);
  return order;
}

std::vector<std::uint32_t> StableSorted(const std::vector<NoteTiming>& notes) {
  std::vector<std::uint32_t> order = AllOf(notes);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return notes[a].timeAppear < notes[b].timeAppear;
  });
  return order;
}

std::vector<NoteTiming> Starts(const std::vector<float>& times) {
  std::vector<NoteTiming> notes;
  for (const float t : times) notes.push_back(NoteTiming{t, 48});
  return notes;
}

// The start-order sort takes nearly sorted tracks one after the other in one pass and falls back
// to merging for anything else; every shape must give the stable order.
TEST(TilePlannerSort, GivesTheStableStartOrderForEveryShapeOfList) {
  // The fixed seed gives the same lists on every run.
  std::mt19937 random(11);
  // Swaps each place with one at most reach places ahead. A value therefore ends at most reach
  // places too early, but repeated swaps can carry it much further back.
  const auto shuffledBy = [&](int count, int reach) {
    std::vector<float> times(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) times[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.125f;
    for (int i = 0; i + 1 < count; ++i) {
      const int j = std::min(count - 1, i + std::uniform_int_distribution<int>(0, reach)(random));
      std::swap(times[static_cast<std::size_t>(i)], times[static_cast<std::size_t>(j)]);
    }
    return times;
  };
  struct Case {
    const char* name;
    std::vector<float> times;
  };
  // In the third case the two 0.5 starts come first and ties go by index, so the order is 2, 4, 0,
  // 1, 3.
  std::vector<Case> cases = {
      {"empty", {}},
      {"one", {2.0f}},
      {"equal starts keep their order", {1.0f, 1.0f, 0.5f, 1.0f, 0.5f}},
      {"minus and plus zero are equal", {0.0f, -0.0f, 0.0f, -1.0f}},
      {"a few places off", shuffledBy(500, 4)},
      {"further off than one run allows", shuffledBy(500, 100)},
      {"random", shuffledBy(2000, 2000)},
  };
  // Each of the five parts starts again near 0, so the joined list drops back in time at each
  // seam.
  std::vector<float> tracks, reversed;
  for (int track = 0; track < 5; ++track) {
    const std::vector<float> part = shuffledBy(300, 3);
    tracks.insert(tracks.end(), part.begin(), part.end());
  }
  for (int i = 0; i < 300; ++i) reversed.push_back(static_cast<float>(300 - i));
  cases.push_back({"five tracks one after the other", tracks});
  cases.push_back({"reversed", reversed});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<NoteTiming> notes = Starts(c.times);
    EXPECT_EQ(TilePlanner::SortedByTime(notes, AllOf(notes)), StableSorted(notes));
  }
}

}  // namespace
