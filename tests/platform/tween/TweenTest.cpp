/*
 * Steps the engine by hand, a sixtieth of a second at a time, and checks what a tween or sequence
 * has written by a given frame and which callbacks have run. Getters, setters and callbacks often
 * capture a test's locals by reference, so those locals must outlive the last frame stepped while
 * the tween runs. Expected values are worked out from frame counts: 30 frames are half a second.
 * The ease and small-function tests need no engine state and run without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/SmallFunction.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void Steps(int frames) {
  for (int i = 0; i < frames; ++i) Engine::Step(kFrame);
}

// Starts at once from whatever value holds when the tween begins. Both lambdas keep a reference to
// value, so the variable must stay alive while frames are stepped. The linear ease lets the tests
// work out any intermediate value by proportion.
Tween Linear(float& value, float end, float duration) {
  return Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
      .SetEase(Ease::Linear);
}

// A component with a plain float, so that a tween can have a component as its target and lose it
// when the game object is destroyed.
struct Fader : Component {
  float alpha = 1.0f;
};

// Reset runs on both sides of a test because a tween may still be running when the body ends, as
// the endless yoyo does; its captured locals are gone by then, and later frames must not write to
// them.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enumerators by number, so Linear has to stay the first curve and InOutBounce the
  // last, with no gaps between; a curve outside that range would go unchecked.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f);
  }
  // Halfway, the quadratic curves give 0.5 * 0.5 = 0.25 going in and 1 - 0.25 = 0.75 going out.
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots, then settles
  // The mirror of OutBack: it first pulls back below the start value.
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweenTest, ValueReachesItsEndOnTimeAndCompletesOnce) {
  float x = 0.0f;
  int completed = 0, killed = 0;
  // A tween that ends by itself runs both callbacks, so they are counted apart.
  Tween tween = Linear(x, 10.0f, 0.5f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  Steps(15);
  EXPECT_NEAR(x, 5.0f, 1e-3f);
  EXPECT_TRUE(tween.IsPlaying());
  Steps(15);
  EXPECT_FLOAT_EQ(x, 10.0f);
  // Runs a full second past the end, so a callback that repeated, or a tween that went on writing,
  // would show in the counts.
  Steps(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(tween.IsActive());
  tween.Kill(true);  // a kept handle of an ended tween does nothing
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillAndCompleteRunTheirCallbacks) {
  // The stop functions are lambdas without captures, which convert to plain function pointers. The
  // static ways of stopping ignore the handle and find the tween by its target or id instead.
  struct Case {
    const char* name;
    void (*stop)(Tween&);
    float value;
    int completed;
  };
  const Case cases[] = {
      {"Kill", [](Tween& t) { t.Kill(); }, 2.5f, 0},
      {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10.0f, 1},
      {"Complete", [](Tween& t) { t.Complete(); }, 10.0f, 1},
      {"Tween::Kill(target)", [](Tween&) { Tween::Kill(GameObject::Find("Target")); }, 2.5f, 0},
      {"Tween::KillById", [](Tween&) { Tween::KillById("fade", true); }, 10.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so each case needs its own reset to drop the previous
    // tween and its target.
    Engine::Reset();
    GameObject* target = GameObject::Create("Target");
    float x = 0.0f;
    int completed = 0, killed = 0;
    Tween tween = Linear(x, 10.0f, 1.0f).SetTarget(target).SetId("fade");
    tween.OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Steps(15);
    EXPECT_TRUE(Tween::IsTweening(target));
    c.stop(tween);
    // The tween had 45 frames left. One that was still running would reach 10 and complete here,
    // so 2.5 with no completion proves that it stopped at frame 15 (a quarter of the way to 10).
    Steps(60);
    EXPECT_NEAR(x, c.value, 1e-3f);
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(Tween::IsTweening(target));
  }
}

TEST_F(TweenTest, SequencePlaysItsEntriesInOrderOnTime) {
  std::vector<std::string> log;
  // The label is copied into the returned lambda because it runs many frames later; the log is
  // shared by reference. The frame number is part of the entry, so the final comparison checks
  // order and timing together.
  auto note = [&log](std::string what) {
    return [&log, what] { log.push_back(what + "@" + std::to_string(Time::frameCount)); };
  };
  float x = 0.0f;
  Sequence seq = Sequence::Create();
  // Before the prepend, "a" fills 0 to 0.5 s and the joined call starts along with it, the
  // interval lasts until 0.75 s, the callback sits at 0.75 s, and "b" runs from there to 1.25 s.
  seq.Append(Linear(x, 1.0f, 0.5f).OnComplete(note("a")))
      .Join(Tween::DelayedCall(0.25f, note("joined")))
      .AppendInterval(0.25f)
      .AppendCallback(note("callback"))
      .Append(Linear(x, 3.0f, 0.5f).OnComplete(note("b")));
  seq.Prepend(Tween::DelayedCall(0.25f, note("first")));  // everything above moves 0.25 s later
  // Inserted after the prepend, so its time is not shifted: 1.1 + 0.1 = 1.2 s, which is frame 72.
  seq.Insert(1.1f, Tween::DelayedCall(0.1f, note("inserted")));
  seq.OnComplete(note("done"));

  Steps(45);  // 0.75 s: "a" has ended, "b" has not started
  EXPECT_FLOAT_EQ(x, 1.0f);
  // "b" must read its start when its turn comes. x was 0 when the sequence was built, but "b" has
  // to run from 1 to 3, which makes 2 at the halfway point.
  Steps(30);  // 1.25 s: "b" is half-way from where "a" left the value
  EXPECT_NEAR(x, 2.0f, 1e-3f);
  Steps(30);
  EXPECT_FLOAT_EQ(x, 3.0f);
  // On frame 90 the last entry's completion comes before that of the sequence.
  EXPECT_EQ(log, (std::vector<std::string>{"first@15", "joined@30", "a@45", "callback@60", "inserted@72",
                                           "b@90", "done@90"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  float scaled = 0.0f, unscaled = 0.0f;
  bool called = false;
  // The returned handles are dropped here; a tween runs on without one.
  Linear(scaled, 1.0f, 0.5f);
  Linear(unscaled, 1.0f, 0.5f).SetUpdate(true);
  Tween::DelayedCall(0.5f, [&] { called = true; }).SetUpdate(true);
  // With a zero scale the ordinary tween gets no time at all, so its value stays exactly 0 while
  // 30 real frames finish the other two.
  Time::timeScale = 0.0f;
  Steps(30);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
  EXPECT_TRUE(called);
}

TEST_F(TweenTest, LoopsRestartOrRunBack) {
  struct Case {
    LoopType type;
    float at15, at31, at45, atEnd;
  };
  // A loop takes 30 frames. Frame 31 is the first one inside the second loop, where the types
  // differ most: a restart is at 1/30 and a yoyo at 29/30. At frame 45 both pass 0.5, and at frame
  // 60 they end at opposite ends.
  for (const Case& c : {Case{LoopType::Restart, 0.5f, 1.0f / 30, 0.5f, 1.0f},
                        Case{LoopType::Yoyo, 0.5f, 29.0f / 30, 0.5f, 0.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Engine::Reset();
    float x = 0.0f;
    int completed = 0;
    Linear(x, 1.0f, 0.5f).SetLoops(2, c.type).OnComplete([&] { ++completed; });
    Steps(15);
    EXPECT_NEAR(x, c.at15, 1e-3f);
    Steps(16);
    EXPECT_NEAR(x, c.at31, 1e-3f);
    Steps(14);
    EXPECT_NEAR(x, c.at45, 1e-3f);
    // Completion belongs to the whole run, not to a single loop, so nothing has been reported
    // during the second one.
    EXPECT_EQ(completed, 0);
    Steps(15);
    EXPECT_NEAR(x, c.atEnd, 1e-6f);
    EXPECT_EQ(completed, 1);
  }
  float y = 0.0f;
  bool ended = false;
  // A loop count of -1 never ends: 600 frames are 100 loops of 6 frames, and still no completion.
  Tween forever = Linear(y, 1.0f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ended = true; });
  Steps(600);
  EXPECT_TRUE(forever.IsPlaying());
  EXPECT_FALSE(ended);
}

TEST_F(TweenTest, LoopingSequenceReplaysOrRunsBackItsTimeline) {
  struct Case {
    LoopType type;
    float at45, at75, at105, atEnd;
    int callbacks;
  };
  // One pass takes 60 frames. At frame 75 a restart is 0.25 s into the first entry, at 0.5, while
  // a yoyo is 0.25 s back from the end, at 2. For the restart to give 0.5, the first entry must
  // start from its original 0 again and not from the 3 left by the first pass.
  for (const Case& c : {Case{LoopType::Restart, 2.0f, 0.5f, 2.0f, 3.0f, 2},
                        Case{LoopType::Yoyo, 2.0f, 2.0f, 0.5f, 0.0f, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Engine::Reset();
    float x = 0.0f;
    int callbacks = 0;
    Sequence seq = Sequence::Create();
    seq.Append(Linear(x, 1.0f, 0.5f)).AppendCallback([&] { ++callbacks; }).Append(Linear(x, 3.0f, 0.5f));
    seq.SetLoops(2, c.type);
    Steps(45);
    EXPECT_NEAR(x, c.at45, 1e-3f);
    Steps(30);
    EXPECT_NEAR(x, c.at75, 1e-3f);
    Steps(30);
    EXPECT_NEAR(x, c.at105, 1e-3f);
    Steps(15);
    EXPECT_FLOAT_EQ(x, c.atEnd);
    EXPECT_EQ(callbacks, c.callbacks);  // callbacks run when passed going forward
    EXPECT_FALSE(seq.IsActive());
  }
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds) {
  float x = 0.0f;
  Tween tween = Linear(x, 10.0f, 0.5f).SetDelay(0.5f);
  Steps(20);
  EXPECT_EQ(x, 0.0f);
  x = 6.0f;  // changed during the delay: the tween starts from here
  // Frame 45 is 0.25 s past the delay, halfway from 6 to 10, which is 8. A start value read at
  // creation would have given 5.
  Steps(25);
  EXPECT_NEAR(x, 8.0f, 1e-3f);
  tween.Pause();
  // Paused frames do not count: the 15 frames after Play are the second half of the tween.
  Steps(30);
  EXPECT_NEAR(x, 8.0f, 1e-3f);
  tween.Play();
  Steps(15);
  EXPECT_FLOAT_EQ(x, 10.0f);
}

TEST_F(TweenTest, PunchScaleSwingsBothWaysAndReturns) {
  GameObject* go = GameObject::Create("Score");
  Transform& t = go->transform();
  float highest = 1.0f, lowest = 1.0f;
  // The extremes are collected on each update because the final scale says nothing about the
  // swing. The bounds ask for at least half of the 0.1 punch in both directions, and the end must
  // be exactly one, without a rounding remainder.
  Tween::PunchScale(t, {0.1f, 0.1f, 0.0f}, 0.25f, 10, 1.0f).OnUpdate([&] {
    highest = std::max(highest, t.localScale.x);
    lowest = std::min(lowest, t.localScale.x);
  });
  Steps(20);
  EXPECT_GT(highest, 1.05f);
  EXPECT_LT(lowest, 0.95f);
  EXPECT_EQ(t.localScale, Vector3::One());
}

TEST_F(TweenTest, TransformHelpersMoveScaleAndRotate) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().localPosition = {10, 0, 0};
  GameObject* go = GameObject::Create("Child", &parent->transform());
  Transform& t = go->transform();
  // MoveX aims at a world position: under a parent at x = 10, reaching 12 leaves a local x of 2.
  // LocalMoveY works on the same vector at the same time, so neither tween may overwrite the
  // other's axis.
  Tween::MoveX(t, 12.0f, 0.5f);
  Tween::LocalMoveY(t, 3.0f, 0.5f);
  Tween::Scale(t, 2.0f, 0.5f);
  Tween::LocalRotate(t, 90.0f, 0.5f);
  Steps(30);
  EXPECT_EQ(t.localPosition, Vector3(2, 3, 0));
  EXPECT_EQ(t.localScale, Vector3(2, 2, 2));
  EXPECT_FLOAT_EQ(t.localRotation, 90.0f);
}

TEST_F(TweenTest, TweensOfADestroyedTargetEndWithoutTouchingIt) {
  GameObject* go = GameObject::Create("Badge");
  Fader* fader = go->AddComponent<Fader>();
  bool completed = false;
  // The lambdas hold a bare pointer that the engine cannot see into; SetTarget is what ties the
  // tween to the component's life. The move below sets no target here, so the helper has to do it.
  Tween fade = Tween::To([fader] { return fader->alpha; }, [fader](float a) { fader->alpha = a; }, 0.0f, 1.0f)
                   .SetTarget(fader)
                   .OnComplete([fader, &completed] { completed = fader->alpha == 0.0f; });
  Tween move = Tween::LocalMoveX(go->transform(), 5.0f, 1.0f);
  float other = 0.0f;
  bool sequenceDone = false;
  Sequence seq = Sequence::Create();
  seq.Append(Tween::Scale(go->transform(), 2.0f, 0.5f)).Join(Linear(other, 1.0f, 0.5f));
  seq.OnComplete([&] { sequenceDone = true; });
  Steps(10);
  GameObject::Destroy(go);
  Steps(60);  // ASan reports any write to the freed object
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(other, 1.0f);  // the sequence plays on without its dead entry
  EXPECT_TRUE(sequenceDone);
}

TEST_F(TweenTest, ResetEndsEveryTweenAndFreesItsRecordsOnce) {
  float x = 0.0f;
  Tween tween = Linear(x, 1.0f, 1.0f);
  // The two entries belong to a sequence as well as being tweens themselves, so a reset that
  // released them by both routes would free their records twice.
  Sequence::Create().Append(Linear(x, 2.0f, 1.0f)).Append(Linear(x, 3.0f, 1.0f));
  Engine::Reset();
  EXPECT_FALSE(tween.IsActive());
  Steps(60);
  EXPECT_EQ(x, 0.0f);

  float values[8] = {};  // more tweens than were freed: each must get a record of its own
  // Each tween has its own end value, so two of them sharing a record would leave at least one
  // wrong number below.
  for (int i = 0; i < 8; ++i) Linear(values[i], i + 1.0f, 0.5f);
  Steps(30);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(values[i], i + 1.0f);
}

// Captures of every size the callbacks keep: in place (a std::function and two pointers, as the
// score panels' fade has) and on the heap (more than 64 bytes). Each runs, and each captured
// object is released once the tween is collected, whatever the storage.
TEST_F(TweenTest, CallbacksOfAnySizeRunAndReleaseWhatTheyCaptured) {
  struct Big {
    // Twelve doubles are 96 bytes, enough to force the heap.
    double padding[12];
  };
  const auto token = std::make_shared<int>(0);
  int alphaCalls = 0, done = 0;
  std::function<void(float)> setAlpha = [token, &alphaCalls](float) { ++alphaCalls; };
  float x = 0.0f;
  float* slot = &x;
  Linear(x, 1.0f, 0.1f).OnComplete([setAlpha, slot, &done] {
    setAlpha(*slot);
    ++done;
  });
  // Adds 1 if the padding arrived as zeros and 100 if not, so the total of 2 below also shows that
  // the large capture was copied intact.
  Tween::DelayedCall(0.1f, [token, big = Big{}, &done] { done += big.padding[0] == 0.0 ? 1 : 100; });
  Tween::Value(0.0f, 1.0f, 0.1f, setAlpha);
  setAlpha = nullptr;
  EXPECT_EQ(token.use_count(), 4);  // the completion's copy, the delayed call and the value's copy

  // The tweens last 6 frames; the others leave time for the ended ones to be collected, which is
  // what releases the captures.
  Steps(12);
  EXPECT_EQ(done, 2);
  EXPECT_GT(alphaCalls, 2);  // every frame of the value, and the completion
  EXPECT_EQ(token.use_count(), 1);
}

TEST(SmallFunction, EmptyStdFunctionsAndNullStayEmptyAndMovesKeepTheCallable) {
  std::function<void()> none;
  // Wrapping an empty std::function as if it were an ordinary callable would give a callback that
  // tests true and throws when called.
  EXPECT_FALSE(engine::TweenCallback(none));
  EXPECT_FALSE(engine::TweenCallback(nullptr));
  void (*noPointer)() = nullptr;
  EXPECT_FALSE(engine::TweenCallback(noPointer));
  engine::TweenCallback empty;
  empty();  // does nothing

  int calls = 0;
  engine::SmallFunction<int(int)> add = [&calls](int n) { return calls += n; };
  engine::SmallFunction<int(int)> moved = std::move(add);
  EXPECT_FALSE(add);  // NOLINT: a moved-from function is empty
  EXPECT_EQ(moved(3), 3);
  // The running sum lives outside the callable, so 3 and then 3 + 4 = 7 shows that the same lambda
  // survived both moves.
  add = std::move(moved);
  EXPECT_EQ(add(4), 7);
}

}  // namespace
