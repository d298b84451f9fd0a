/*
 * Checks the queue that carries actions from other threads to the main thread. Do only stores an
 * action, and a later engine step runs what is waiting. The tests cover order and thread under
 * load, actions that queue more actions, and actions that throw or are null.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "data/storage/MainThread.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The queue is drained by a component, so each test needs a live object holding it before the
// first step. The engine is reset on both sides so that no object passes from one test to the
// next.
class MainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::GameObject::Create("MainThread")->AddComponent<MainThread>();
  }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(MainThreadTest, ActionsFromSeveralThreadsRunOnceInOrderOnTheMainThread) {
  constexpr int kThreads = 4, kPerThread = 500;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kThreads);  // touched only on the main thread
  std::atomic<int> ran{0}, finishedThreads{0};
  std::atomic<bool> offMain{false};

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // The actions run after this loop has moved on, so t and i are captured by value.
      for (int i = 0; i < kPerThread; ++i)
        MainThread::Do([&, t, i] {
          if (std::this_thread::get_id() != mainThread) offMain = true;
          seen[t].push_back(i);
          ++ran;
        });
      ++finishedThreads;
    });
  // The main thread keeps stepping frames while the others queue.
  while (finishedThreads < kThreads || ran < kThreads * kPerThread) engine::Engine::Step(kFrame);
  // The loop above ends only after all 4 * 500 = 2000 actions have run, so no action can still be
  // using these locals.
  for (std::thread& t : threads) t.join();

  EXPECT_FALSE(offMain);
  EXPECT_EQ(ran, kThreads * kPerThread);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
    // Order is promised within one thread, not between threads, hence one list for each.
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

TEST_F(MainThreadTest, AnActionQueuedByAnActionRunsNextFrame) {
  std::vector<std::int64_t> frames;
  MainThread::Do([&] {
    frames.push_back(engine::Time::frameCount);
    MainThread::Do([&] { frames.push_back(engine::Time::frameCount); });
  });
  engine::Engine::Step(kFrame);
  // A size of 2 here would mean the inner action ran in the same pass, and an action that requeues
  // itself would then never let the frame end.
  ASSERT_EQ(frames.size(), 1u);
  engine::Engine::Step(kFrame);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(MainThreadTest, AFailingActionIsLoggedAndTheOthersStillRun) {
  engine::LogCapture log;
  std::vector<int> order;
  MainThread::Do([&] { order.push_back(1); });
  MainThread::Do([] { throw std::runtime_error("boom"); });
  MainThread::Do(nullptr);
  MainThread::Do([&] { order.push_back(2); });
  engine::Engine::Step(kFrame);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // The count is for the "boom" message alone, which must come once. The null action must not stop
  // the 2 after it.
  EXPECT_EQ(log.Count("MainThread.Process() - Execute error: boom", engine::LogLevel::Warning), 1);
}

}  // namespace
