/*
 * Checks routines and delayed calls as frames go by: how long waits last, how nested routines hand
 * over, and what ends them. A Waiter's routines write to its log at each stage, so the log shows
 * how far they came after a given number of frames. Tests start a routine on its component,
 * advance the world, then compare the log or the world's count of running routines. Delayed calls
 * are followed the same way, with captured counters and lists in place of the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/time.h"
#include "platform/scene/world.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

struct Waiter : Component {
  std::vector<std::string> log;
  bool flag = false;

  Routine Game(float seconds) {
    co_await WaitForSeconds{seconds};
    log.push_back("game");
  }
  Routine Real(float seconds) {
    co_await WaitForRealSeconds{seconds};
    log.push_back("real");
  }
  Routine Child() {
    log.push_back("child begins");
    co_await NextFrame{};
    log.push_back("child ends");
  }
  Routine Parent() {
    log.push_back("parent begins");
    co_await Child();
    log.push_back("parent resumes");
    // The condition reads a member through this, which holds because a routine ends with its owner
    // and is not resumed afterwards.
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("condition met");
    co_await EndOfFrame{};
    log.push_back("end of frame");
  }
  // Never finishes by itself, so if it stops, something outside has ended it.
  Routine Forever() {
    for (;;) {
      co_await NextFrame{};
      log.push_back("tick");
    }
  }
};

class RoutineTest : public WorldTest {
 protected:
  Waiter& MakeWaiter() { return *world().CreateObject("w").AddComponent<Waiter>(); }
};

TEST_F(RoutineTest, GameTimeWaitsStopUnderTimeScaleZeroWhileRealTimeWaitsGoOn) {
  Waiter& w = MakeWaiter();
  Time::SetTimeScale(0);
  w.StartRoutine(w.Game(0.5f));
  w.StartRoutine(w.Real(0.5f));
  // Sixty frames are about one second, twice the wait, yet the game-time routine must not move
  // while the scale is 0.
  Frames(60);
  EXPECT_EQ(w.log, (std::vector<std::string>{"real"}));
  Time::SetTimeScale(1);
  // 31 frames at 1/60 s make about 0.517 s, just past the 0.5 s wait, so rounding at the edge does
  // not matter.
  Frames(31);
  EXPECT_EQ(w.log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  Waiter& w = MakeWaiter();
  w.StartRoutine(w.Parent());
  // StartRoutine runs at once up to the first wait, and that includes the nested routine's
  // beginning.
  EXPECT_EQ(w.log, (std::vector<std::string>{"parent begins", "child begins"}));
  // The child's end and the parent's resumption fall in the same frame; nesting costs no extra
  // one.
  Frame();
  EXPECT_EQ(w.log.back(), "parent resumes");
  Frames(3);
  EXPECT_EQ(w.log.size(), 4u);
  w.flag = true;
  // The condition is met and the end of frame reached within this single frame.
  Frame();
  EXPECT_EQ(w.log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes",
                                             "condition met", "end of frame"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerDestroyedOrSwitchedOff) {
  Waiter& a = MakeWaiter();
  Waiter& b = MakeWaiter();
  a.StartRoutine(a.Forever());
  b.StartRoutine(b.Forever());
  Frame();
  EXPECT_EQ(world().runningRoutineCount(), 2u);
  a.gameObject().SetActive(false);
  world().DestroyImmediate(b.gameObject());
  EXPECT_EQ(world().runningRoutineCount(), 0u);
  // Only a's log is read from here on, since b was destroyed with its object.
  const size_t ticks = a.log.size();
  a.gameObject().SetActive(true);
  Frames(3);
  EXPECT_EQ(a.log.size(), ticks);  // switching back on does not revive it
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnObjectFromInside) {
  struct SelfDestroyer : Component {
    Routine Run() {
      co_await NextFrame{};
      // The routine goes on running after its owner is gone, up to the next wait. From there it
      // must not be resumed.
      World::Current().DestroyImmediate(gameObject());
      co_await NextFrame{};
      ADD_FAILURE() << "resumed after its owner died";
    }
  };
  auto* s = world().CreateObject("s").AddComponent<SelfDestroyer>();
  s->StartRoutine(s->Run());
  Frames(3);
  EXPECT_EQ(world().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineOnInactiveObjectDoesNotStart) {
  Waiter& w = MakeWaiter();
  w.gameObject().SetActive(false);
  // 0 is the answer for a routine that was refused.
  EXPECT_EQ(w.StartRoutine(w.Forever()), 0u);
  EXPECT_EQ(world().runningRoutineCount(), 0u);
}

// Delayed calls ---------------------------------------------------------------------------

struct Caller : Component {};

TEST_F(RoutineTest, DelayedCallsFireOnceAtTheirTimeAndCancelByName) {
  auto* c = world().CreateObject("c").AddComponent<Caller>();
  std::vector<std::string> fired;
  c->Invoke("LoadNextLevel", 0.5f, [&] { fired.push_back("next"); });
  c->Invoke("UpdateText", 0.25f, [&] { fired.push_back("text"); });
  // A second call under the same name is added beside the first, so the one cancel below has to
  // drop both.
  c->Invoke("UpdateText", 0.3f, [&] { fired.push_back("text again"); });
  EXPECT_TRUE(c->IsInvoking("UpdateText"));
  Frames(10);  // ~0.17 s
  c->CancelInvoke("UpdateText");
  EXPECT_FALSE(c->IsInvoking("UpdateText"));
  EXPECT_TRUE(c->IsInvoking("LoadNextLevel"));
  // Brings the time to about 1.17 s, past every delay, so a cancelled call that survived would
  // have fired.
  Frames(60);
  EXPECT_EQ(fired, (std::vector<std::string>{"next"}));
  EXPECT_FALSE(c->IsInvoking("LoadNextLevel"));
}

TEST_F(RoutineTest, DelayedCallsEndWithTheirComponentAndCancelAll) {
  auto* a = world().CreateObject("a").AddComponent<Caller>();
  auto* b = world().CreateObject("b").AddComponent<Caller>();
  int fired = 0;
  a->Invoke("x", 0.1f, [&] { ++fired; });
  b->Invoke("x", 0.1f, [&] { ++fired; });
  b->InvokeRepeating("y", 0.1f, 0.1f, [&] { ++fired; });
  // Both components use the name "x": a's call must go with its object, while b's two are dropped
  // by the cancel without a name.
  world().DestroyImmediate(a->gameObject());
  b->CancelInvoke();
  Frames(30);
  EXPECT_EQ(fired, 0);
}

TEST_F(RoutineTest, RepeatingCallRepeatsUntilCancelled) {
  auto* c = world().CreateObject("c").AddComponent<Caller>();
  int fired = 0;
  c->InvokeRepeating("tick", 0.0f, 0.1f, [&] { ++fired; });
  // Stopping at 0.31 s keeps the call due at 0.3 clear of rounding.
  Frames(31, 0.01);  // 0.31 s: at 0, 0.1, 0.2, 0.3
  EXPECT_EQ(fired, 4);
  c->CancelInvoke("tick");
  Frames(30, 0.01);
  EXPECT_EQ(fired, 4);
}

}  // namespace
