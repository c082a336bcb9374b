/*
 * Checks a component that walks a list of timed beats, each setting an animator parameter or
 * entering a state. Every test moves time through Step, which runs the cycler and then the
 * animator, and then looks at the beat's index and the state reached. The shared list waits 0.5 s,
 * then holds its beats for 1, 0.5 and 1 s.
 */
#include <gtest/gtest.h>

#include "platform/base/json/json.h"
#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/demo/animator_parameter_cycler.h"
#include "platform/scene/game_object.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

// Serves every clip name with the same empty clip: these tests look at states, not poses.
std::shared_ptr<const AnimationClip> StillClip(const std::string& name, std::string& error) {
  return AnimationClip::FromJson(engine::Json::parse(R"({"length": 1, "loop": true, "curves": []})"), name,
                                 name + ".json", error);
}

// Run is reached from Idle by the bool, and Dance from anywhere by the trigger. Dance has no
// transition of its own out, so leaving it takes a state beat.
std::shared_ptr<const AnimatorController> CyclerController() {
  std::string error;
  auto controller = AnimatorController::FromJson(engine::Json::parse(R"({
      "parameters": {"isRunning": "bool", "dance": "trigger"},
      "states": [{"name": "Idle", "clip": "a"}, {"name": "Run", "clip": "b"}, {"name": "Dance", "clip": "c"}],
      "transitions": [{"from": "Idle", "to": "Run", "when": {"isRunning": true}},
                      {"from": "*", "to": "Dance", "when": {"dance": true}}]})"),
                                                 "cycle", &StillClip, error);
  EXPECT_TRUE(controller) << error;
  return controller;
}

// A beat that sets a parameter and then holds for `seconds`.
AnimatorCycleStep SetStep(const char* parameter, bool value, float seconds) {
  AnimatorCycleStep step;
  step.parameter = parameter;
  step.value = value;
  step.seconds = seconds;
  return step;
}

AnimatorCycleStep StateStep(const char* state, float seconds) {
  AnimatorCycleStep step;
  step.state = state;
  // Without a fade the named state takes over at once.
  step.fade = 0;
  step.seconds = seconds;
  return step;
}

// The cycler on a parent, the animator on its child, as the showcase places them.
class AnimatorParameterCyclerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    GameObject& root = world().CreateObject("Showcase");
    GameObject& human = world().CreateObject("Human", &root.transform());
    animator_ = human.AddComponent<Animator>();
    animator_->SetController(CyclerController());
    cycler_ = root.AddComponent<AnimatorParameterCycler>();
    // With the delay below, the beats start at 0.5, 1.5 and 2 s, and the list starts over at 3 s.
    cycler_->steps = {SetStep("isRunning", true, 1), SetStep("dance", true, 0.5f), StateStep("Run", 1)};
    cycler_->startDelay = 0.5f;
  }

  // The cycler goes first so the animator sees the new parameter within the same Step; the other
  // way round, state checks would lag one Step behind. The animator's own time is kept tiny
  // because only its transitions matter.
  void Step(float seconds) {
    cycler_->Advance(seconds);
    animator_->Advance(0.001f);
  }

  Animator* animator_ = nullptr;
  AnimatorParameterCycler* cycler_ = nullptr;
};

TEST_F(AnimatorParameterCyclerTest, PlaysEachBeatAfterTheOneBeforeHasHeldAndStartsOver) {
  // Times are exact in binary, so no beat lands a rounding error early or late.
  Step(0.25f);
  // -1 means no beat has started: half of the 0.5 s delay is still to go.
  EXPECT_EQ(cycler_->currentStep(), -1);
  EXPECT_EQ(animator_->currentStateName(), "Idle");

  Step(0.25f);
  EXPECT_EQ(cycler_->currentStep(), 0);
  EXPECT_EQ(animator_->currentStateName(), "Run");

  Step(0.75f);
  // 0.75 s of the first beat's 1 s hold have passed; the next quarter completes it.
  EXPECT_EQ(cycler_->currentStep(), 0);
  Step(0.25f);
  EXPECT_EQ(cycler_->currentStep(), 1);
  EXPECT_EQ(animator_->currentStateName(), "Dance");

  Step(0.5f);
  EXPECT_EQ(cycler_->currentStep(), 2);
  // isRunning is still true but only leads out of Idle, so this is the state beat's work.
  EXPECT_EQ(animator_->currentStateName(), "Run");

  Step(1.0f);
  EXPECT_EQ(cycler_->currentStep(), 0);
}

TEST_F(AnimatorParameterCyclerTest, WithoutLoopItStopsOnTheLastBeat) {
  cycler_->loop = false;
  Step(0.5f);
  Step(1.0f);
  Step(0.5f);
  EXPECT_EQ(cycler_->currentStep(), 2);
  // Five times the last beat's hold: with looping on, this would have moved to another beat.
  Step(5.0f);
  EXPECT_EQ(cycler_->currentStep(), 2);
  EXPECT_EQ(animator_->currentStateName(), "Run");
}

TEST_F(AnimatorParameterCyclerTest, FirstStepStartsTheCycleLaterInTheList) {
  // The list is entered at its second beat but still wraps to index 0, giving the order 1, 2, 0.
  cycler_->firstStep = 1;
  Step(0.5f);
  EXPECT_EQ(cycler_->currentStep(), 1);
  EXPECT_EQ(animator_->currentStateName(), "Dance");
  Step(0.5f);
  Step(1.0f);
  EXPECT_EQ(cycler_->currentStep(), 0);
}

TEST_F(AnimatorParameterCyclerTest, AFirstStepPastTheEndStartsOnTheLast) {
  // Index 9 in a list of three is brought down to 2.
  cycler_->firstStep = 9;
  Step(0.5f);
  EXPECT_EQ(cycler_->currentStep(), 2);
}

TEST_F(AnimatorParameterCyclerTest, ALongFrameCatchesUpEveryBeatInOrder) {
  cycler_->startDelay = 0;
  cycler_->steps = {SetStep("isRunning", true, 0.1f), SetStep("isRunning", false, 0.1f),
                    SetStep("dance", true, 10)};
  // Beats are due at 0, 0.1 and 0.2 s, all within this one step. The false bool shows the second
  // beat ran after the first and was not jumped over.
  Step(0.25f);
  EXPECT_EQ(cycler_->currentStep(), 2);
  EXPECT_FALSE(animator_->GetBool("isRunning"));
  EXPECT_EQ(animator_->currentStateName(), "Dance");
}

TEST_F(AnimatorParameterCyclerTest, ABadBeatIsSkippedAndZeroHoldsDoNotHang) {
  cycler_->startDelay = 0;
  // None of these beats uses up any time, so catching up cannot rely on the holds to end its loop.
  // The last beat works, which shows the two unknown names did not stop the list.
  cycler_->steps = {SetStep("noSuchParameter", true, 0), StateStep("NoSuchState", 0), SetStep("isRunning", true, 0)};
  Step(0.05f);
  EXPECT_TRUE(animator_->GetBool("isRunning"));
}

}  // namespace
