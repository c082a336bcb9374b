/*
 * Tests the state machine that picks and blends clips, using one small controller and a probe
 * child. Each clip pins the probe at its own x, so a single number reveals which states are
 * playing and with what weight. Tests set parameters or ask for a cross-fade, then call Advance,
 * where transitions are taken and the pose is written. A second suite feeds broken controller JSON
 * to the parser, and the last test counts heap allocations.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include "platform/base/json/json.h"
#include <string>

#include "heap_allocations.h"
#include "platform/animation/animator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

// Clips that hold the child "Probe" at one x each, so the probe's x shows the blend of
// the playing states: x = sum of weight times the state's x.
std::shared_ptr<const AnimationClip> ProbeClip(const std::string& name, std::string& error) {
  // Each entry pairs the probe's x with the clip's other JSON fields. Distinct x values keep the
  // blends apart: Idle at 0 and Wave at 4 with weight 0.25 on Wave give 1.
  static const std::map<std::string, std::pair<float, std::string>> kClips = {
      {"idle", {0, R"("length": 1, "loop": true)"}},
      {"run", {1, R"("length": 0.5, "loop": true)"}},
      {"hop", {2, R"("length": 0.5, "loop": false)"}},
      {"push", {3, R"("length": 1, "loop": true)"}},
      {"wave", {4, R"("length": 1, "loop": true)"}},
  };
  auto found = kClips.find(name);
  if (found == kClips.end()) {
    // The controller's parser gets its clips through this function, so an unknown name has to come
    // back as null with a reason; the MissingClip case depends on it.
    error = "no clip " + name;
    return nullptr;
  }
  const std::string x = std::to_string(found->second.first);
  return AnimationClip::FromJson(
      engine::Json::parse("{" + found->second.second + R"(, "curves": [{"path": "Probe", "property": "position",
          "keys": [[0, [)" + x + ", 0, 0]]]}]}"),
      name, name + ".json", error);
}

// Only the two ways between Idle and Run fade, over 0.2 s, which is what the weights in the tests
// are worked out from; the rest switch at once. Idle has no use for the wave trigger, so it can
// stay pending there. Hop has no condition and leaves by exitTime 1, one full play of its clip.
constexpr const char* kController = R"({
  "parameters": {"isRunning": "bool", "isPushing": "bool", "hop": "trigger", "wave": "trigger"},
  "entry": "Idle",
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Run", "clip": "run"}, {"name": "Hop", "clip": "hop"},
             {"name": "Push", "clip": "push"}, {"name": "Wave", "clip": "wave"}],
  "transitions": [
    {"from": "*", "to": "Hop", "when": {"hop": true}, "fade": 0},
    {"from": "*", "to": "Push", "when": {"isPushing": true}, "fade": 0},
    {"from": "Idle", "to": "Run", "when": {"isRunning": true}, "fade": 0.2},
    {"from": "Run", "to": "Idle", "when": {"isRunning": false}, "fade": 0.2},
    {"from": "Run", "to": "Wave", "when": {"wave": true}, "fade": 0},
    {"from": "Push", "to": "Idle", "when": {"isPushing": false}, "fade": 0},
    {"from": "Hop", "to": "Idle", "exitTime": 1, "fade": 0}
  ]})";

// A fresh parse for each test; a refusal shows the parser's message.
std::shared_ptr<const AnimatorController> Controller() {
  std::string error;
  auto controller = AnimatorController::FromJson(engine::Json::parse(kController), "test", &ProbeClip, error);
  EXPECT_TRUE(controller) << error;
  return controller;
}

class AnimatorTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    GameObject& root = world().CreateObject("Human");
    // Named after the path in every clip's curve, so the animator on the parent can find it.
    probe_ = &world().CreateObject("Probe", &root.transform()).transform();
    animator_ = root.AddComponent<Animator>();
    animator_->SetController(Controller(), "test");
  }

  Animator& animator() { return *animator_; }
  float probeX() const { return probe_->localPosition().x; }

  Animator* animator_ = nullptr;
  Transform* probe_ = nullptr;
};

TEST_F(AnimatorTest, StartsInTheEntryStateWithoutAFade) {
  animator().Advance(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Idle");
  EXPECT_EQ(animator().fadingStateName(), "");
  // Full weight from the first step: the entry state has nothing to fade from.
  EXPECT_FLOAT_EQ(animator().currentStateWeight(), 1);
}

TEST_F(AnimatorTest, BoolCrossFadesInOverTheTransitionsFadeAndBack) {
  animator().Advance(0.1f);
  animator().SetBool("isRunning", true);

  // The step that takes the transition also counts towards its fade: 0.05 of 0.2 s is a weight of
  // 0.25. With Idle at 0 and Run at 1, the probe's x equals that weight.
  animator().Advance(0.05f);
  EXPECT_EQ(animator().currentStateName(), "Run");
  EXPECT_EQ(animator().fadingStateName(), "Idle");
  EXPECT_NEAR(animator().currentStateWeight(), 0.25f, 1e-4f);
  EXPECT_NEAR(probeX(), 0.25f, 1e-4f);

  animator().Advance(0.1f);
  // 0.15 s of the 0.2 s fade are done.
  EXPECT_NEAR(animator().currentStateWeight(), 0.75f, 1e-4f);
  EXPECT_NEAR(probeX(), 0.75f, 1e-4f);

  animator().Advance(0.05f);
  // The fade is complete at 0.2 s, and the old state is let go.
  EXPECT_EQ(animator().fadingStateName(), "");
  EXPECT_FLOAT_EQ(probeX(), 1);

  animator().SetBool("isRunning", false);
  animator().Advance(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Idle");
  // Half of the 0.2 s way back, so Run still holds the other half of the pose.
  EXPECT_NEAR(probeX(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerIsUsedByOneTransitionAndThenCleared) {
  animator().Advance(0.1f);
  animator().SetTrigger("hop");
  EXPECT_TRUE(animator().IsTriggerSet("hop"));
  animator().Advance(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Hop");
  // Taking the transition uses the trigger up. If it stayed set, the transition from any state
  // would bring Hop back after its exit.
  EXPECT_FALSE(animator().IsTriggerSet("hop"));

  // The one-shot clip plays through, leaves by its exit time and does not hop again.
  for (int i = 0; i < 10; ++i) animator().Advance(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheWholeClip) {
  animator().SetTrigger("hop");
  // This step enters Hop and already plays 0.2 s of it. Transitions are checked before time is
  // added, so the third step still sees 0.4 s and stays.
  animator().Advance(0.2f);
  animator().Advance(0.2f);
  animator().Advance(0.2f);
  // 0.6 s of the 0.5 s clip have played: the next step's check leaves.
  EXPECT_EQ(animator().currentStateName(), "Hop");
  animator().Advance(0.01f);
  EXPECT_EQ(animator().currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsSetUntilAStateThatUsesItIsReached) {
  animator().SetTrigger("wave");
  animator().Advance(0.3f);
  EXPECT_EQ(animator().currentStateName(), "Idle");
  // No transition out of Idle asks for wave, and an unused trigger is kept rather than dropped.
  EXPECT_TRUE(animator().IsTriggerSet("wave"));

  animator().SetBool("isRunning", true);
  animator().Advance(0.3f);
  EXPECT_EQ(animator().currentStateName(), "Run");
  // The step before went from Idle to Run and no further, leaving wave set; this one checks from
  // Run and uses it. One step took one transition.
  animator().Advance(0.01f);
  EXPECT_EQ(animator().currentStateName(), "Wave");
  EXPECT_FALSE(animator().IsTriggerSet("wave"));
}

// An animator that sat in one state for a while skips looking at transitions that cannot
// match; every change that can make one match must reach the next step.
TEST_F(AnimatorTest, AChangeAfterALongRestTakesItsTransitionOnTheNextStep) {
  const struct {
    const char* change;
    std::function<void(Animator&)> apply;
    const char* state;
  } cases[] = {
      {"a bool", [](Animator& a) { a.SetBool("isRunning", true); }, "Run"},
      {"a trigger", [](Animator& a) { a.SetTrigger("hop"); }, "Hop"},
      {"a bool set twice", [](Animator& a) {
         // The second call changes nothing, and must not hide that the first one did.
         a.SetBool("isPushing", true);
         a.SetBool("isPushing", true);
       }, "Push"},
      {"a cross-fade into a state whose way out holds", [](Animator& a) { a.CrossFade("Run", 0); }, "Idle"},
  };
  // The cross-fade case ends in Idle because isRunning is false: Run's way out holds as soon as
  // Run is entered, and the very next step has to notice.
  for (const auto& c : cases) {
    animator().CrossFade("Idle", 0);
    animator().SetBool("isRunning", false);
    animator().SetBool("isPushing", false);
    // One second without changes, long enough for the animator to settle into skipping its
    // transition checks.
    for (int i = 0; i < 10; ++i) animator().Advance(0.1f);
    ASSERT_EQ(animator().currentStateName(), "Idle") << c.change;
    // A single short step follows the change, so a transition noticed one step late fails the
    // case.
    c.apply(animator());
    animator().Advance(0.01f);
    EXPECT_EQ(animator().currentStateName(), c.state) << c.change;
  }
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
  // Set and withdrawn with no Advance between, so no transition ever sees it.
  animator().SetTrigger("hop");
  animator().ResetTrigger("hop");
  animator().Advance(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateBoolTransitionDoesNotRestartItsStateWhileHeld) {
  animator().SetBool("isPushing", true);
  for (int i = 0; i < 5; ++i) animator().Advance(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Push");
  // The transition from any state also matches while in Push. Were it taken again on each step,
  // the time would stay at 0.1 instead of adding up to 5 * 0.1.
  EXPECT_NEAR(animator().currentStateTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedScalesFadesAndStatesAndZeroFreezesThePose) {
  animator().speed = 2;
  animator().SetBool("isRunning", true);
  // 0.05 s at speed 2 counts as 0.1 s, both for the fade (half of 0.2) and for the state's own
  // time.
  animator().Advance(0.05f);
  EXPECT_NEAR(animator().currentStateWeight(), 0.5f, 1e-4f);
  EXPECT_NEAR(animator().currentStateTime(), 0.1f, 1e-4f);

  // Stopped in the middle of a fade on purpose: neither the weight, the state's time nor the pose
  // may move on.
  animator().SetSpeed(0);
  const float frozenX = probeX();
  for (int i = 0; i < 5; ++i) animator().Advance(0.1f);
  EXPECT_NEAR(animator().currentStateWeight(), 0.5f, 1e-4f);
  EXPECT_NEAR(animator().currentStateTime(), 0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(probeX(), frozenX);
}

TEST_F(AnimatorTest, FrameLoopAdvancesByTheFrameTime) {
  animator().SetBool("isRunning", true);
  // Six frames of 0.02 s make 0.12 s, the first one included, since it both enters Run and plays
  // it.
  Frames(6, 0.02);
  EXPECT_EQ(animator().currentStateName(), "Run");
  EXPECT_NEAR(animator().currentStateTime(), 0.12f, 1e-3f);
}

TEST_F(AnimatorTest, UnknownOrMismatchedParametersChangeNothing) {
  animator().SetBool("isFlying", true);
  animator().SetTrigger("isRunning");  // a bool, not a trigger
  animator().SetBool("hop", true);     // a trigger, not a bool
  animator().Advance(0.1f);
  // Had the bool call set hop, the transition from any state would have gone to Hop by now.
  EXPECT_EQ(animator().currentStateName(), "Idle");
  EXPECT_FALSE(animator().GetBool("isRunning"));
  EXPECT_FALSE(animator().GetBool("isFlying"));
}

// Set by interned name or by name, a parameter is the same one; an interned name the
// controller lacks changes nothing, as an unknown name does.
TEST_F(AnimatorTest, ParametersByInternedNameAreThoseOfTheirNames) {
  // Each key writes and the other reads back, so both must reach the same stored value.
  const InternedName running = InternedName::Of("isRunning");
  const InternedName hop = InternedName::Of("hop");
  animator().Advance(0.1f);
  animator().SetBool(running, true);
  EXPECT_TRUE(animator().GetBool("isRunning"));
  animator().SetBool("isRunning", false);
  EXPECT_FALSE(animator().GetBool(running));
  animator().SetTrigger(hop);
  EXPECT_TRUE(animator().IsTriggerSet("hop"));
  animator().ResetTrigger(hop);
  EXPECT_FALSE(animator().GetBool(hop));
  animator().SetBool(InternedName::Of("isFlying"), true);
  animator().SetTrigger(running);  // a bool, not a trigger
  animator().Advance(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Idle");
  EXPECT_FALSE(animator().GetBool(InternedName::Of("isFlying")));
}

TEST_F(AnimatorTest, ParameterKindNamesTheControllersParameters) {
  EXPECT_EQ(animator().ParameterKind("isRunning"), AnimatorParameterKind::Bool);
  EXPECT_EQ(animator().ParameterKind("hop"), AnimatorParameterKind::Trigger);
  // An unknown name gives an empty optional, not a default kind.
  EXPECT_EQ(animator().ParameterKind("nope"), std::nullopt);
}

TEST_F(AnimatorTest, CrossFadeGoesToANamedStateAndRefusesUnknownOnes) {
  animator().Advance(0.1f);
  // Wave has no way out, so only the cross-fade can have brought it.
  EXPECT_TRUE(animator().CrossFade("Wave", 0.4f));
  // A quarter of the 0.4 s fade: x is 0.25 * 4 + 0.75 * 0 = 1.
  animator().Advance(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Wave");
  EXPECT_NEAR(animator().currentStateWeight(), 0.25f, 1e-4f);
  EXPECT_NEAR(probeX(), 1, 1e-4f);

  // A refused name returns false and leaves the running state alone.
  EXPECT_FALSE(animator().CrossFade("Fly", 0.1f));
  EXPECT_EQ(animator().currentStateName(), "Wave");
}

TEST_F(AnimatorTest, AFadeThatCutsAnotherShortStartsFromThePoseOnScreen) {
  animator().SetBool("isRunning", true);
  animator().Advance(0.1f);
  ASSERT_NEAR(probeX(), 0.5f, 1e-4f);  // half way from Idle (0) to Run (1)

  ASSERT_TRUE(animator().CrossFade("Wave", 0.4f));
  // No time has passed, so the new fade has weight 0 and must show the pose it interrupted.
  // Starting from Run's own pose would make x jump to 1.
  animator().Advance(0);
  EXPECT_NEAR(probeX(), 0.5f, 1e-4f);
  // Half way from 0.5 to 4, which is 2.25; a fade out of Run alone would give 2.5.
  animator().Advance(0.2f);
  EXPECT_NEAR(probeX(), 0.5f + (4 - 0.5f) * 0.5f, 1e-4f);
  animator().Advance(0.2f);
  EXPECT_FLOAT_EQ(probeX(), 4);

  // Once settled, the next fade blends the two clips again.
  animator().SetBool("isRunning", false);
  // The bool was cleared first, or Idle would leave for Run at once. A quarter of the way from
  // Wave's 4 to Idle's 0 is 3.
  animator().CrossFade("Idle", 0.4f);
  animator().Advance(0.1f);
  EXPECT_NEAR(probeX(), 3, 1e-4f);
}

TEST_F(AnimatorTest, WithoutAControllerEverythingIsHarmless) {
  // Takes away the controller given in SetUp; the calls after it must be accepted and do nothing.
  animator().SetController(nullptr);
  animator().SetBool("isRunning", true);
  animator().SetTrigger("hop");
  animator().Advance(0.1f);
  EXPECT_EQ(animator().currentStateName(), "");
  EXPECT_FALSE(animator().CrossFade("Idle", 0));
}

// `where` is the path to the faulty entry, which the message must contain.
struct BadControllerCase {
  const char* name;
  const char* json;
  const char* where;
};

class BadController : public ::testing::TestWithParam<BadControllerCase> {};

TEST_P(BadController, IsRefusedWithThePlaceInTheMessage) {
  std::string error;
  // The name passed here stands in for a file's path, and must appear in the message too.
  auto controller =
      AnimatorController::FromJson(engine::Json::parse(GetParam().json), "anims/bad.json", &ProbeClip, error);
  EXPECT_EQ(controller, nullptr);
  EXPECT_NE(error.find("anims/bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
}

// Two rows hold more than the fault they name. TransitionFromANumber also lacks a condition, yet
// the message must point at `from`. NegativeFade has an exitTime so that the fade is all there is
// to refuse. TransitionThatCanNeverWait has neither a condition nor an exitTime, so nothing would
// hold it back.
INSTANTIATE_TEST_SUITE_P(
    AnimatorController, BadController,
    ::testing::Values(
        BadControllerCase{"NoStates", R"({"states": []})", "states"},
        BadControllerCase{"ParameterKindUnknown", R"({"parameters": {"x": "int"}, "states": [{"name": "A"}]})",
                          "parameters.x"},
        BadControllerCase{"TwoStatesOneName", R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]"},
        BadControllerCase{"MissingClip", R"({"states": [{"name": "A", "clip": "nope"}]})", "states[0].clip"},
        BadControllerCase{"EntryUnknown", R"({"entry": "B", "states": [{"name": "A"}]})", "entry"},
        BadControllerCase{"TransitionFromANumber",
                          R"({"states": [{"name": "A"}], "transitions": [{"from": 2, "to": "A"}]})",
                          "transitions[0].from"},
        BadControllerCase{"TransitionToUnknown",
                          R"({"parameters": {"b": "bool"}, "states": [{"name": "A"}],
                              "transitions": [{"to": "B", "when": {"b": true}}]})",
                          "transitions[0].to"},
        BadControllerCase{"ConditionOnUnknownParameter",
                          R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "when": {"b": true}}]})",
                          "transitions[0].when.b"},
        BadControllerCase{"TriggerWaitedForAsFalse",
                          R"({"parameters": {"t": "trigger"}, "states": [{"name": "A"}],
                              "transitions": [{"to": "A", "when": {"t": false}}]})",
                          "transitions[0].when.t"},
        BadControllerCase{"TransitionThatCanNeverWait",
                          R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
                          "transitions[0]"},
        BadControllerCase{"NegativeFade",
                          R"({"states": [{"name": "A"}, {"name": "B"}],
                              "transitions": [{"from": "A", "to": "B", "exitTime": 1, "fade": -1}]})",
                          "transitions[0].fade"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AStateFirstPlayedLateInTheRunBindsItsClipWithoutAllocating) {
  SKIP_UNLESS_HEAP_ALLOCATIONS_COUNTED();
  // Lets Idle start before counting begins, so the count covers only the switch to Push, a state
  // not played before.
  animator().Advance(0.1f);
  const std::size_t before = test_support::HeapAllocations();
  animator().SetBool("isPushing", true);
  animator().Advance(0.1f);
  EXPECT_EQ(test_support::HeapAllocations() - before, 0u);
  EXPECT_EQ(animator().currentStateName(), "Push");
  // Push comes in without a fade, so the probe stands at its full x, proof that the new clip
  // really reached the child.
  EXPECT_NEAR(probeX(), 3, 1e-4f);
}

}  // namespace
