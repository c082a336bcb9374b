// When tweens read their start, which clock drives them, and what pausing, killing and
// completing do to the value and the completion callback.
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "tween/tween_fixture.h"

namespace engine {
namespace {

// What a delayed tween acts on, and how the game changes it while the tween waits.
struct DelayCase {
  // It becomes the suffix of the test's name, and GoogleTest accepts only letters, digits and
  // underscores there and wants each one unique, so a new row needs a fresh name without spaces.
  std::string name;
  std::function<Tween(Transform&, MeshRenderer&, float&)> start;  // linear, 1 s, to 10
  // Stands in for game code writing the property directly while the tween waits. The 4 has to
  // differ from the initial 0, or reading the start too early would go unnoticed.
  std::function<void(Transform&, MeshRenderer&, float&)> changeTo4;
  std::function<float(Transform&, MeshRenderer&, float&)> read;
};
void PrintTo(const DelayCase& c, std::ostream* out) { *out << c.name; }

class DelayedStart : public TweenTest, public ::testing::WithParamInterface<DelayCase> {};

// The timeline is one second of delay and one of movement. The game writes 4 at 0.5 s, the check
// at 1.5 s falls halfway through the movement, and 4 + (10 - 4) * 0.5 gives 7. A start read when
// the tween was made would give 5 there instead.
TEST_P(DelayedStart, StartValueIsReadWhenTheDelayEnds) {
  const DelayCase& kind = GetParam();
  Transform& thing = Thing();
  // A new object has scale one, so z is cleared here for the Scale row, which reads only z. The x
  // and y scales stay at 1 because no row looks at them.
  thing.SetLocalScale({1, 1, 0});  // every watched value starts at 0
  MeshRenderer& painted = *thing.gameObject().AddComponent<MeshRenderer>();
  float plain = 0;
  kind.start(thing, painted, plain).SetEase(Ease::Linear).SetDelay(1);
  Seconds(0.5f);
  EXPECT_NEAR(kind.read(thing, painted, plain), 0, kNear) << "nothing moves during the delay";
  kind.changeTo4(thing, painted, plain);
  // The first half of this second uses up the rest of the delay and the second half moves the
  // value.
  Seconds(1);
  EXPECT_NEAR(kind.read(thing, painted, plain), 7, kNear) << "halfway from 4, where the game left it, to 10";
  Seconds(0.5f);
  EXPECT_NEAR(kind.read(thing, painted, plain), 10, kNear);
}

// Each row makes a tween to 10, writes 4 to the same property and reads that property back, so one
// test body serves them all. The rotation row turns about y alone and by a small angle, which lets
// its progress be read as a plain number of degrees. In the last row the renderer is passed along
// with the float, which belongs to the test body and outlives the frames run there.
const DelayCase kDelayCases[] = {
    {"Position", [](Transform& t, MeshRenderer&, float&) { return Tweens::MoveX(t, 10, 1); },
     [](Transform& t, MeshRenderer&, float&) { t.SetPosition({4, 0, 0}); },
     [](Transform& t, MeshRenderer&, float&) { return t.position().x; }},
    {"Rotation", [](Transform& t, MeshRenderer&, float&) { return Tweens::Rotate(t, Vector3{0, 10, 0}, 1); },
     [](Transform& t, MeshRenderer&, float&) { t.SetEulerAngles({0, 4, 0}); },
     [](Transform& t, MeshRenderer&, float&) { return t.eulerAngles().y; }},
    {"Scale", [](Transform& t, MeshRenderer&, float&) { return Tweens::ScaleZ(t, 10, 1); },
     [](Transform& t, MeshRenderer&, float&) { t.SetLocalScale({1, 1, 4}); },
     [](Transform& t, MeshRenderer&, float&) { return t.localScale().z; }},
    {"MaterialFloat",
     [](Transform&, MeshRenderer& r, float&) { return Tweens::Float(r, MaterialProperty::kOutline, 10, 1); },
     [](Transform&, MeshRenderer& r, float&) { r.material().SetFloat(MaterialProperty::kOutline, 4); },
     [](Transform&, MeshRenderer& r, float&) { return r.material().GetFloat(MaterialProperty::kOutline); }},
    {"PlainFloat", [](Transform&, MeshRenderer& r, float& f) { return Tweens::To(r, f, 10, 1); },
     [](Transform&, MeshRenderer&, float& f) { f = 4; }, [](Transform&, MeshRenderer&, float& f) { return f; }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, DelayedStart, ::testing::ValuesIn(kDelayCases),
                         [](const ::testing::TestParamInfo<DelayCase>& info) { return info.param.name; });

// A tween of no length normally shows its end value as soon as it is made; a delay set in the same
// chain has to hold back both that value and the callback.
TEST_F(TweenTest, ZeroDurationAfterADelayWaitsForTheDelay) {
  Transform& thing = Thing();
  Tweens::Scale(thing, 0.0f, 0).SetDelay(0.5f).OnComplete(Note("done"));
  EXPECT_EQ(thing.localScale(), Vector3::one()) << "the end value waits for the delay";
  // Seven frames of 1/16 s, one short of the delay. The next single frame brings the clock to
  // exactly 0.5 s, and value and callback both arrive in it.
  Seconds(0.4375f);
  EXPECT_EQ(thing.localScale(), Vector3::one());
  EXPECT_TRUE(log.empty());
  Frame(kFrame);
  EXPECT_EQ(thing.localScale(), Vector3::zero());
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

// End values are fixed when the tween is made, even when they come from a moving object.
TEST_F(TweenTest, EndValueIsTakenWhenTheTweenIsMade) {
  // The destination jumps to 100 right after the tween is made. Arriving at 4 shows that the tween
  // holds the position it was given and does not follow the object it came from.
  Transform& coin = Thing({0, 0, 0});
  Transform& destination = Thing({4, 0, 0});
  Tweens::Move(coin, destination.position(), 1);
  destination.SetPosition({100, 0, 0});
  Seconds(1);
  ExpectNear(coin.position(), {4, 0, 0});
}

// After four frames x is 2.5 and the tween is under way. If the late delay took hold, x would not
// reach 5 at half a second, so that value shows the call changed nothing.
TEST_F(TweenTest, DelaySetAfterPlayingBeganIsIgnored) {
  Transform& thing = Thing();
  const Tween move = Tweens::MoveX(thing, 10, 1).SetEase(Ease::Linear);
  Seconds(0.25f);
  move.SetDelay(5);
  Seconds(0.25f);
  EXPECT_NEAR(thing.position().x, 5, kNear);
}

// The tween lasts half a second and the test runs for one, so a clock that advances takes x to 10
// and fires the callback, while a stopped one leaves x at 0 with an empty log.
struct ClockCase {
  std::string name;
  UpdateClock clock;
  float expectedX;
  bool completes;
};
void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class TweenClock : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

// With the game stopped (time scale 0), only real-time tweens move.
TEST_P(TweenClock, TimeScaleZeroStopsOnlyGameTimeTweens) {
  const ClockCase& clock = GetParam();
  // The time scale is shared by the whole program, not held by the world; the fixture's TearDown
  // puts it back to 1 so that later tests run at normal speed.
  Time::SetTimeScale(0);
  Transform& counter = Thing();
  Tweens::MoveX(counter, 10, 0.5f).SetEase(Ease::Linear).SetUpdate(clock.clock).OnComplete(Note("done"));
  Seconds(1);
  EXPECT_NEAR(counter.position().x, clock.expectedX, kNear);
  EXPECT_EQ(!log.empty(), clock.completes);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenClock,
                         ::testing::Values(ClockCase{"GameTime", UpdateClock::Game, 0, false},
                                           ClockCase{"RealTime", UpdateClock::Real, 10, true}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

// One second of frames counts as half a second of game time, so a linear one-second tween to 10 is
// at 5.
TEST_F(TweenTest, HalfTimeScaleHalvesGameTimeTweens) {
  Time::SetTimeScale(0.5f);
  Transform& thing = Thing();
  Tweens::MoveX(thing, 10, 1).SetEase(Ease::Linear);
  Seconds(1);
  EXPECT_NEAR(thing.position().x, 5, kNear);
}

// Both an axis move and a whole-vector one, which a frame otherwise writes on a fast path.
TEST_F(TweenTest, PausedTweenHoldsAndPlayGoesOnFromThere) {
  // The return type is spelled out through std::function so that two different lambdas can sit in
  // one list and run through the same steps.
  const std::vector<std::pair<const char*, std::function<Tween(Transform&)>>> starts = {
      {"MoveX", [](Transform& t) { return Tweens::MoveX(t, 10, 1); }},
      {"Move", [](Transform& t) { return Tweens::Move(t, {10, 0, 0}, 1); }},
  };
  for (const auto& [name, start] : starts) {
    SCOPED_TRACE(name);
    // Both rounds share the fixture's log, and the first leaves its "done" there, which would
    // break the empty check in the second.
    log.clear();
    Transform& thing = Thing();
    const Tween move = start(thing).SetEase(Ease::Linear).OnComplete(Note("done"));
    Seconds(0.25f);
    move.Pause();
    // Longer than the 0.75 s the tween still has to run, so one that kept counting while paused
    // would have finished by now.
    Seconds(2);
    EXPECT_NEAR(thing.position().x, 2.5f, kNear);
    // A paused tween is not playing but is still active: it keeps its place and can be resumed.
    // Only finishing or killing it makes the handle inactive, as the last check in this loop
    // shows.
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_TRUE(move.IsActive());
    move.Play();
    EXPECT_TRUE(move.IsPlaying());
    // Time spent paused does not count. A quarter second before the pause and half a second after
    // it make 0.75 s, hence 7.5, and the callback is due only after the last quarter.
    Seconds(0.5f);
    EXPECT_NEAR(thing.position().x, 7.5f, kNear);
    EXPECT_TRUE(log.empty());
    Seconds(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(move.IsActive());
  }
}

struct StopCase {
  std::string name;
  std::function<void(const Tween&)> stop;  // at a quarter of the way
  // The tween runs from 0 to 8 and is stopped after a quarter second, so a plain kill leaves 2 and
  // completing gives 8.
  float expectedX;
  bool callbackRuns;
};
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StoppingATween : public TweenTest, public ::testing::WithParamInterface<StopCase> {};

// The order matters: the handle must be inactive straight after the stop, before another frame
// runs. The two seconds that follow give a tween that is still running time to move the value or
// call back again, and the final count shows that nothing is left in the system.
TEST_P(StoppingATween, KillLeavesTheValueWithoutCallbackCompleteFinishesIt) {
  const StopCase& stop = GetParam();
  Transform& thing = Thing();
  const Tween move = Tweens::MoveX(thing, 8, 1).SetEase(Ease::Linear).OnComplete(Note("done"));
  Seconds(0.25f);
  stop.stop(move);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(move.IsPlaying());
  Seconds(2);
  EXPECT_NEAR(thing.position().x, stop.expectedX, kNear);
  EXPECT_EQ(log.size(), stop.callbackRuns ? 1u : 0u) << "the callback runs once or never";
  EXPECT_EQ(ActiveTweenCount(), 0u);
}

// The paused rows show that a tween need not be playing to be stopped or completed. In the last
// row the second Complete reaches a tween that is already over, and the callback must still have
// run only once.
INSTANTIATE_TEST_SUITE_P(
    Ways, StoppingATween,
    ::testing::Values(StopCase{"Kill", [](const Tween& t) { t.Kill(); }, 2, false},
                      StopCase{"PauseThenKill", [](const Tween& t) { t.Pause().Kill(); }, 2, false},
                      StopCase{"KillCompleting", [](const Tween& t) { t.Kill(true); }, 8, true},
                      StopCase{"Complete", [](const Tween& t) { t.Complete(); }, 8, true},
                      StopCase{"CompleteWhilePaused", [](const Tween& t) { t.Pause().Complete(); }, 8, true},
                      StopCase{"CompleteTwice", [](const Tween& t) { t.Complete(); t.Complete(); }, 8, true}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// A default-made handle refers to no tween. Game code can therefore keep one as a member and call
// it before anything has started. The setters still return a handle that can be chained, and the
// callback given to it is dropped.
TEST_F(TweenTest, EmptyTweenIsOverAndIgnoresEveryCall) {
  const Tween none;
  EXPECT_FALSE(none.IsPlaying());
  EXPECT_FALSE(none.IsActive());
  none.Pause().Play().SetEase(Ease::InSine).OnComplete(Note("never"));
  none.Kill();
  none.Complete();
  Seconds(0.5f);
  EXPECT_TRUE(log.empty());
}

// A finished tween's handle must not reach the tween that reuses its place in the pool.
TEST_F(TweenTest, StaleHandleDoesNotReachANewerTween) {
  Transform& thing = Thing();
  const Tween old = Tweens::MoveX(thing, 1, 0.125f);
  // Twice the tween's length, so it has ended and its place is free by the time the next one is
  // made.
  Seconds(0.25f);
  const Tween newer = Tweens::MoveX(thing, 10, 1).SetEase(Ease::Linear);
  old.Kill();
  old.Pause();
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(newer.IsPlaying());
  // The newer tween starts at 1, where the old one ended, so halfway is 1 + 9 * 0.5 = 5.5. Had the
  // old handle's Kill or Pause reached it, x would have stayed at 1.
  Seconds(0.5f);
  EXPECT_NEAR(thing.position().x, 5.5f, kNear);
}

// A completion callback may start the next tween on the same object, as a pop-in that
// pops out again does, and may kill its own (already finished) tween.
TEST_F(TweenTest, CompletionCallbackCanChainTheNextTween) {
  Transform& sticker = Thing();
  sticker.SetLocalScale(Vector3::zero());
  // Declared before it is assigned because the callback captures it by reference and needs the
  // handle, which exists only once the chain has returned.
  Tween popIn;
  popIn = Tweens::Scale(sticker, 1.0f, 0.25f).SetEase(Ease::InOutBounce).OnComplete([&] {
    popIn.Kill();
    Tweens::Scale(sticker, 0.0f, 0.25f).SetDelay(0.5f).SetEase(Ease::OutBounce).OnComplete(Note("gone"));
  });
  Seconds(0.25f);
  EXPECT_EQ(sticker.localScale(), Vector3::one());
  // The second tween was made by the callback at 0.25 s, so this half second is exactly its delay.
  // The scale is still one and the shrinking takes up the quarter second after it.
  Seconds(0.5f);
  EXPECT_EQ(sticker.localScale(), Vector3::one());
  EXPECT_TRUE(log.empty());
  Seconds(0.25f);
  EXPECT_EQ(sticker.localScale(), Vector3::zero());
  EXPECT_EQ(log, (std::vector<std::string>{"gone"}));
}

// Game code inside the update may kill tweens the update has not reached yet, and may
// start new ones, which wait for the next frame.
TEST_F(TweenTest, CallbackKillingALaterTweenStopsItBeforeItWrites) {
  Transform& first = Thing({}, "First");
  Transform& second = Thing({}, "Second");
  // Empty at first, so that the callback of the earlier tween can refer to one made after it.
  // Tweens are updated in the order they were made, and the test depends on that.
  Tween later;
  Tweens::MoveX(first, 1, 0.25f).OnComplete([&] { later.Kill(); });
  later = Tweens::MoveX(second, 16, 1).SetEase(Ease::Linear).OnComplete(Note("later"));
  Seconds(0.1875f);
  EXPECT_NEAR(second.position().x, 3, kNear);
  // The fourth frame ends the first tween, whose callback kills the second before its turn.
  // Without the kill, x would go from 3 to 4 in this frame.
  Frame(kFrame);
  EXPECT_NEAR(second.position().x, 3, kNear) << "killed in the same update, before its turn";
  Seconds(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, TweenMadeByACallbackStartsOnTheNextFrame) {
  Transform& coin = Thing();
  Tweens::MoveX(coin, 1, 0.25f).OnComplete([&] { Tweens::MoveY(coin, 16, 1).SetEase(Ease::Linear); });
  Seconds(0.25f);
  // The callback ran in the frame just finished. If the new tween had been updated in that same
  // frame, y would already be 1.
  EXPECT_EQ(coin.position().y, 0);
  Frame(kFrame);
  EXPECT_NEAR(coin.position().y, 1, kNear);
}

// Of two tweens on one property, the one made last has the last word in every frame.
TEST_F(TweenTest, NewerTweenOnTheSamePropertyWins) {
  Transform& camera = Thing();
  const Tween first = Tweens::MoveX(camera, -10, 1).SetEase(Ease::Linear);
  const Tween second = Tweens::MoveX(camera, 10, 1).SetEase(Ease::Linear);
  // A killed tween frees a slot ahead of both; the next one made must still run after them.
  Tweens::MoveY(camera, 1, 1).Kill();
  // The two tweens pull opposite ways from 0, to -5 and 5 at this point. Reading 5 means that the
  // newer one wrote last.
  Seconds(0.5f);
  EXPECT_NEAR(camera.position().x, 5, kNear);
  first.Kill();
  const Tween third = Tweens::MoveX(camera, 0, 0.5f).SetEase(Ease::Linear);
  EXPECT_TRUE(third.IsPlaying());
  Seconds(0.25f);
  EXPECT_NEAR(camera.position().x, 2.5f, kNear) << "the third, made last, is halfway from 5 to 0";
  // The second tween would be at 7.5 by now, yet x shows the third one's value. Being overwritten
  // does not stop a tween: it runs on until it ends or is killed.
  EXPECT_TRUE(second.IsPlaying());
}

// Killing by target. Object A has a transform and a renderer; B is another object.
struct KillAllCase {
  std::string name;
  // Returns a reference to the base type so that a row can name a whole game object or one
  // component. The lambdas state that return type because a deduced one would drop the reference
  // and try to return a copy.
  std::function<const Object&(GameObject& a, GameObject& b)> target;
  bool complete;
  int expectedStopped;
  // Listed in the order the test makes its tweens, since the running names are collected in that
  // order and compared as a list.
  std::vector<std::string> stillRunning;
};
void PrintTo(const KillAllCase& c, std::ostream* out) { *out << c.name; }

class KillByTarget : public TweenTest, public ::testing::WithParamInterface<KillAllCase> {};

TEST_P(KillByTarget, StopsEveryTweenOfThatTargetAndOnlyThose) {
  const KillAllCase& kill = GetParam();
  GameObject& a = world().CreateObject("A");
  MeshRenderer& painted = *a.AddComponent<MeshRenderer>();
  GameObject& b = world().CreateObject("B");
  // The sequence touches both objects, and the last tween moves B but is linked to A's renderer.
  // These two show that a tween is found through the targets of its steps and through its link,
  // not just through what it moves.
  const std::vector<std::pair<std::string, Tween>> tweens = {
      {"a-move", Tweens::MoveX(a.transform(), 1, 1).OnComplete(Note("a-move"))},
      {"a-colour", Tweens::Color(painted, MaterialProperty::kColor, Color::red(), 1).OnComplete(Note("a-colour"))},
      {"b-move", Tweens::MoveX(b.transform(), 1, 1).OnComplete(Note("b-move"))},
      {"sequence", Tweens::NewSequence()
                       .Append(Tweens::MoveY(b.transform(), 1, 0.5f))
                       .Append(Tweens::ScaleX(a.transform(), 2, 0.5f))
                       .OnComplete(Note("sequence"))},
      {"b-linked-to-a-renderer", Tweens::MoveZ(b.transform(), 1, 1).SetLink(painted).OnComplete(Note("b-linked-to-a-renderer"))},
  };
  Seconds(0.25f);
  // At a quarter second the sequence is still in its first step, which moves B. Killing by A must
  // find it all the same, through the scale step that has yet to begin. It counts as one stopped
  // tween, not one for each step.
  EXPECT_EQ(Tweens::KillAll(kill.target(a, b), kill.complete), kill.expectedStopped);
  std::vector<std::string> running, completed;
  for (const auto& [name, tween] : tweens)
    if (tween.IsActive()) running.push_back(name);
  EXPECT_EQ(running, kill.stillRunning);
  if (kill.complete) {
    EXPECT_EQ(log.size(), static_cast<size_t>(kill.expectedStopped)) << "each stopped tween completed once";
  } else {
    EXPECT_TRUE(log.empty());
  }
}

// The object A stops its move, its colour, the sequence and the linked tween, which makes four.
// Its transform alone reaches the move and the sequence, and its renderer the colour and the
// linked tween. B's transform reaches its own move, the sequence and the linked tween, which makes
// three.
INSTANTIATE_TEST_SUITE_P(
    Targets, KillByTarget,
    ::testing::Values(
        KillAllCase{"SceneObjectTakesAllItsComponents", [](GameObject& a, GameObject&) -> const Object& { return a; },
                    false, 4, {"b-move"}},
        KillAllCase{"TransformOnly",
                    [](GameObject& a, GameObject&) -> const Object& { return a.transform(); }, false, 2,
                    {"a-colour", "b-move", "b-linked-to-a-renderer"}},
        KillAllCase{"RendererAndWhatIsLinkedToIt",
                    [](GameObject& a, GameObject&) -> const Object& { return *a.GetComponent<MeshRenderer>(); },
                    false, 2, {"a-move", "b-move", "sequence"}},
        KillAllCase{"OtherObjectCompleting",
                    [](GameObject&, GameObject& b) -> const Object& { return b.transform(); }, true, 3,
                    {"a-move", "a-colour"}}),
    [](const ::testing::TestParamInfo<KillAllCase>& info) { return info.param.name; });

TEST_F(TweenTest, KillAllOnAnObjectWithoutTweensStopsNothing) {
  Transform& idle = Thing();
  // Nothing to stop is an ordinary result, reported as 0. The later call with completion on must
  // also leave the other object's tween running.
  EXPECT_EQ(Tweens::KillAll(idle), 0);
  Tweens::MoveX(Thing({}, "Busy"), 1, 1);
  EXPECT_EQ(Tweens::KillAll(idle.gameObject(), true), 0);
  EXPECT_EQ(ActiveTweenCount(), 1u);
}

// Tweens run once per frame, after per-frame callbacks and before after-update callbacks.
class PlaceProbe : public Component {
 public:
  // Starts at a value that neither Update nor the tween produces, so a LateUpdate that did not run
  // would show.
  float seenLate = -1;
  void Update() override { transform().SetPosition({100, 0, 0}); }
  void LateUpdate() override { seenLate = transform().position().x; }
};

// Update puts x at 100 in each frame and LateUpdate records what is left. Seeing 1 and then 2
// means the tween wrote after Update and before LateUpdate, and that it counts from the 0 it
// started at and not from 100.
TEST_F(TweenTest, TweensRunOncePerFrameBetweenUpdateAndLateUpdate) {
  Transform& thing = Thing();
  PlaceProbe& probe = *thing.gameObject().AddComponent<PlaceProbe>();
  Tweens::MoveX(thing, 16, 1).SetEase(Ease::Linear);
  // Installing more than once must not add further runs: two runs in a frame would advance the
  // tween by two steps and show 2 after the first one.
  InstallTweens(world());
  InstallTweens(world());
  Frame(kFrame);
  EXPECT_NEAR(probe.seenLate, 1, kNear) << "one frame's worth, from where the tween was made";
  Frame(kFrame);
  EXPECT_NEAR(probe.seenLate, 2, kNear);
}

}  // namespace
}  // namespace engine
