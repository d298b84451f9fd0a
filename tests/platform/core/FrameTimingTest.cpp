#include <gtest/gtest.h>

#include <vector>

#include "platform/core/FramePacer.h"
#include "platform/core/FrameStats.h"

using namespace engine;

namespace {

constexpr double kRefresh = 1.0 / 60.0;

// Runs `frames` frames of `work` seconds each, waiting as the pacer says and presenting at once
// (a renderer whose vsync returns immediately); returns the present times.
std::vector<double> RunFakeVsync(FramePacer& pacer, int frames, double work) {
  std::vector<double> presents;
  double now = 0;
  for (int i = 0; i < frames; ++i) {
    now += work;
    presents.push_back(now);
    now += pacer.AfterPresent(now);
  }
  return presents;
}

TEST(FramePacerTest, AClaimedVsyncThatReturnsAtOnceIsFoundOutAndFramesAreHeldToTheRefresh) {
  FramePacer pacer(kRefresh, /*vsyncClaimed=*/true);
  const std::vector<double> presents = RunFakeVsync(pacer, 300, 0.0015);
  EXPECT_TRUE(pacer.VsyncDecided());
  EXPECT_TRUE(pacer.PacesItself());
  // After the trial, every interval is one refresh: 60 fps, not 660.
  for (std::size_t i = FramePacer::kProbeIntervals + 2; i < presents.size(); ++i)
    EXPECT_NEAR(presents[i] - presents[i - 1], kRefresh, 1e-9) << "frame " << i;
}

TEST(FramePacerTest, ARealVsyncIsBelievedEvenWithLongLoadingFrames_AndNothingWaits) {
  FramePacer pacer(kRefresh, true);
  double now = 0;
  for (int i = 0; i < 100; ++i) {
    now += i % 10 == 3 ? 0.2 : kRefresh;  // one loading frame in ten
    EXPECT_EQ(pacer.AfterPresent(now), 0.0);
  }
  EXPECT_TRUE(pacer.VsyncDecided());
  EXPECT_FALSE(pacer.PacesItself());
}

TEST(FramePacerTest, WithoutVsyncALateFrameStartsANewScheduleInsteadOfARushOfFrames) {
  FramePacer pacer(kRefresh, /*vsyncClaimed=*/false);
  EXPECT_TRUE(pacer.PacesItself());
  double now = 0;
  for (int i = 0; i < 10; ++i) {
    now += 0.002;
    now += pacer.AfterPresent(now);
  }
  now += 0.050;  // a 50 ms frame
  EXPECT_EQ(pacer.AfterPresent(now), 0.0);
  now += 0.002;
  EXPECT_NEAR(pacer.AfterPresent(now), kRefresh - 0.002, 1e-9);  // not 0: no burst to catch up
}

TEST(FrameStatsTest, PercentilesMaxAndMissedRefreshesPerPhase) {
  FrameStats stats(kRefresh);
  // Play: 98 frames of 1 ms, one of 3 ms, one of 9 ms that also missed its refresh.
  for (int i = 0; i < 98; ++i) stats.Record(FrameKind::Play, 0.001, kRefresh);
  stats.Record(FrameKind::Play, 0.003, kRefresh);
  stats.Record(FrameKind::Play, 0.009, 2 * kRefresh);
  // Menus: a loading frame longer than the buckets reach.
  stats.Record(FrameKind::Menus, 0.002, 0);
  stats.Record(FrameKind::Menus, 0.400, 0.400);

  struct Case {
    FrameKind kind;
    std::int64_t frames;
    double p50, p99, max;
    std::int64_t missed;
  };
  for (const Case& c :
       {Case{FrameKind::Play, 100, 1.0, 3.0, 9.0, 1}, Case{FrameKind::Menus, 2, 2.0, 400.0, 400.0, 1}}) {
    const FrameStats::Summary s = stats.Of(c.kind);
    EXPECT_EQ(s.frames, c.frames);
    EXPECT_NEAR(s.p50Ms, c.p50, 0.011);
    EXPECT_NEAR(s.p99Ms, c.p99, 0.011);
    EXPECT_NEAR(s.maxMs, c.max, 1e-9);
    EXPECT_EQ(s.missedRefresh, c.missed);
  }
  const auto j = stats.ToJson();
  EXPECT_EQ(j["play"]["frames"], 100);
  EXPECT_EQ(j["menus"]["missedRefresh"], 1);
}

TEST(FrameStatsTest, NoFramesGiveZeros_AndAnIntervalJustUnderOneAndAHalfRefreshesIsNotMissed) {
  FrameStats stats(kRefresh);
  EXPECT_EQ(stats.Of(FrameKind::Play).p99Ms, 0.0);
  stats.Record(FrameKind::Play, 0.001, 1.49 * kRefresh);
  EXPECT_EQ(stats.Of(FrameKind::Play).missedRefresh, 0);
}

}  // namespace
