/*
 * Checks the shipped "Human" template: its parts and materials, its size on the ground, and how
 * its animator moves between states. A test instantiates what it needs in the world the base
 * fixture prepares, then looks up the Animator on the root and the skinned body among the
 * children. The state tests set bools or triggers, advance the animator by hand through Step and
 * read currentStateName. Two tables of cases feed the parameterized tests, one entering states
 * from idle and one leaving a roll. States, parameters and clips come from the assets, so editing
 * those can fail a test here with no code changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "animation/shipped_assets_fixture.h"
#include "platform/animation/animator.h"
#include "platform/data/scene_loader.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// The game's own human, from the shipped assets.
class HumanModelTest : public ShippedAssetsTest {
 protected:
  static GameObject* NewHuman() { return Instantiate(TemplateRef("Human")); }
  // Advances only this animator, in whole frames, and rounds up: 0.5 s takes about 30 calls. The
  // time is a float sum, so the count can differ by one frame, and callers should not depend on an
  // exact number.
  static void Step(Animator& animator, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) animator.Advance(kFrame);
  }
};

TEST_F(HumanModelTest, TemplateHoldsAnAnimatedOutlinedBodyWithABlobShadow) {
  GameObject* human = NewHuman();
  ASSERT_NE(human, nullptr);
  auto* animator = human->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->controller);
  auto* body = human->GetComponentInChildren<SkinnedMeshRenderer>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->rig(), nullptr);
  for (const char* bone : {"Hips", "Spine", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"})
    EXPECT_GE(body->BoneIndex(bone), 0) << bone;
  EXPECT_TRUE(body->blobShadow);
  EXPECT_TRUE(body->sharedMaterial().HasProperty("_Color"));
  EXPECT_GT(body->sharedMaterial().GetFloat("_Outline"), 0);
}

// Writes go through material() and the other human is read through sharedMaterial(), so the test
// fails if a write lands in a material both bodies share. The outline check also needs the
// template's own outline to differ from 0.05.
TEST_F(HumanModelTest, ColouringOneHumanLeavesTheOthers) {
  GameObject* blue = NewHuman();
  GameObject* other = NewHuman();
  ASSERT_TRUE(blue && other);
  auto* blueBody = blue->GetComponentInChildren<SkinnedMeshRenderer>();
  auto* otherBody = other->GetComponentInChildren<SkinnedMeshRenderer>();
  const Color before = otherBody->sharedMaterial().color();
  blueBody->material().SetColor("_Color", Color{0.1f, 0.3f, 1, 1});
  blueBody->material().SetFloat("_Outline", 0.05f);
  EXPECT_EQ(otherBody->sharedMaterial().color(), before);
  EXPECT_NE(otherBody->sharedMaterial().GetFloat("_Outline"), 0.05f);
  EXPECT_EQ(blueBody->drawnMaterial()->color(), (Color{0.1f, 0.3f, 1, 1}));
}

TEST_F(HumanModelTest, StandsOnItsFeetAtTheSizeTheStackExpects) {
  GameObject* human = NewHuman();
  ASSERT_NE(human, nullptr);
  auto* body = human->GetComponentInChildren<SkinnedMeshRenderer>();
  std::vector<Matrix4x4> parts, bones;
  body->ComputePartMatrices(parts, bones);
  // The loop below uses one index for both the matrices and the rig's parts, so their counts must
  // agree before it starts.
  ASSERT_EQ(parts.size(), body->rig()->parts.size());
  // Both bounds start far outside any real height, so the first vertex replaces them. If no vertex
  // were visited, low would stay at 1e9 and the check against 0 would fail instead of passing on
  // nothing.
  float low = 1e9f, high = -1e9f;
  for (size_t i = 0; i < parts.size(); ++i) {
    auto mesh = Mesh::Primitive(body->rig()->parts[i].mesh);
    for (const auto& v : mesh->vertices) {
      float y = parts[i].MultiplyPoint3x4(v.position).y;
      low = std::min(low, y);
      high = std::max(high, y);
    }
  }
  EXPECT_NEAR(low, 0, 0.02f);
  // Humans stack at about shoulder height; the head rises a little above that.
  EXPECT_GT(high, 0.55f);
  EXPECT_LT(high, 0.8f);
}

TEST_F(HumanModelTest, EveryClipOfTheControllerMovesBonesOfTheModel) {
  GameObject* human = NewHuman();
  ASSERT_NE(human, nullptr);
  auto* body = human->GetComponentInChildren<SkinnedMeshRenderer>();
  const AnimatorController& controller = *human->GetComponent<Animator>()->controller.asset;
  for (const auto& state : controller.states) {
    // Asserts rather than expects, because the next line dereferences the clip.
    ASSERT_TRUE(state.clip) << state.name;
    // A curve finds its bone by name through its path, so a path that names no bone of this rig
    // fails here, with the state and path in the message.
    for (const auto& curve : state.clip->curves)
      EXPECT_GE(body->BoneIndex(curve.path), 0) << state.name << ": " << curve.path;
  }
}

TEST_F(HumanModelTest, RunningSwingsTheLegsAndStoppingCalmsThem) {
  GameObject* human = NewHuman();
  ASSERT_NE(human, nullptr);
  auto* animator = human->GetComponent<Animator>();
  auto* body = human->GetComponentInChildren<SkinnedMeshRenderer>();
  const int leg = body->BoneIndex("LeftLeg");
  // Reads the pose anew on each call, so it follows every Advance. The angle from the identity has
  // no sign, so a swing forward and a swing back count alike.
  auto legSwing = [&] { return Quaternion::Angle(body->pose()[static_cast<size_t>(leg)].rotation, Quaternion::Identity()); };

  Step(*animator, 0.5f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_LT(legSwing(), 5);

  animator->SetBool("isRunning", true);
  float widest = 0;
  // Keeps the widest swing over 60 frames, one second of running, since a single sample could
  // catch the leg as it passes through upright.
  for (int i = 0; i < 60; ++i) {
    animator->Advance(kFrame);
    widest = std::max(widest, legSwing());
  }
  EXPECT_EQ(animator->currentStateName(), "Run");
  EXPECT_GT(widest, 25);

  animator->SetBool("isRunning", false);
  Step(*animator, 0.5f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_LT(legSwing(), 5);
}

// One row: the suffix of the test's name, the parameter to set, and the state it must lead to.
struct ParameterCase {
  const char* name;
  const char* parameter;
  const char* state;
};

class HumanParameter : public HumanModelTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(HumanParameter, LeadsFromIdleToItsState) {
  GameObject* human = NewHuman();
  ASSERT_NE(human, nullptr);
  auto* animator = human->GetComponent<Animator>();
  Step(*animator, 0.2f);
  // The parameter's kind picks the setter, so one body serves both sorts: "isRunning" goes through
  // SetBool and must give "Run", "roll" goes through SetTrigger and must give "Roll". An unknown
  // parameter stops the test before the kind is dereferenced.
  auto kind = animator->ParameterKind(GetParam().parameter);
  ASSERT_TRUE(kind) << GetParam().parameter;
  if (*kind == AnimatorParameterKind::Trigger) animator->SetTrigger(GetParam().parameter);
  else animator->SetBool(GetParam().parameter, true);
  Step(*animator, 0.1f);
  EXPECT_EQ(animator->currentStateName(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(HumanModel, HumanParameter,
                         ::testing::Values(ParameterCase{"IsRunning", "isRunning", "Run"},
                                           ParameterCase{"IsPushing", "isPushing", "Push"},
                                           ParameterCase{"StartClimb", "startClimb", "Climb"},
                                           ParameterCase{"Roll", "roll", "Roll"},
                                           ParameterCase{"Dance", "dance", "Dance"},
                                           ParameterCase{"Angry", "angry", "Angry"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HumanModelTest, ParametersHaveTheKindsTheGameSets) {
  GameObject* human = NewHuman();
  ASSERT_NE(human, nullptr);
  auto* animator = human->GetComponent<Animator>();
  for (const char* flag : {"isRunning", "isPushing"})
    EXPECT_EQ(animator->ParameterKind(flag), AnimatorParameterKind::Bool) << flag;
  for (const char* trigger : {"startClimb", "stopClimb", "roll", "dance", "angry"})
    EXPECT_EQ(animator->ParameterKind(trigger), AnimatorParameterKind::Trigger) << trigger;
}

TEST_F(HumanModelTest, LeavingTheWallRunsOn) {
  GameObject* human = NewHuman();
  ASSERT_NE(human, nullptr);
  auto* animator = human->GetComponent<Animator>();
  animator->SetTrigger("startClimb");
  Step(*animator, 1.0f);
  // Climbing holds however the running flag moves.
  animator->SetBool("isRunning", true);
  Step(*animator, 0.5f);
  EXPECT_EQ(animator->currentStateName(), "Climb");
  // The running flag is still on from before, so leaving the climb must lead to "Run" and not to
  // "Idle".
  animator->SetTrigger("stopClimb");
  Step(*animator, 0.1f);
  EXPECT_EQ(animator->currentStateName(), "Run");
}

// The two flags are switched while the roll plays, and state is where the human must be once it is
// over.
struct AfterRollCase {
  const char* name;
  bool running;
  bool pushing;
  const char* state;
};

class HumanAfterRoll : public HumanModelTest, public ::testing::WithParamInterface<AfterRollCase> {};

TEST_P(HumanAfterRoll, LandsInTheStateItsFlagsAsk) {
  GameObject* human = NewHuman();
  ASSERT_NE(human, nullptr);
  auto* animator = human->GetComponent<Animator>();
  animator->SetTrigger("roll");
  Step(*animator, 0.1f);
  EXPECT_EQ(animator->currentStateName(), "Roll");
  animator->SetBool("isRunning", GetParam().running);
  animator->SetBool("isPushing", GetParam().pushing);
  // Nothing tells the roll to stop: it has to end by itself within this second, and the flags then
  // choose the next state.
  Step(*animator, 1.0f);
  EXPECT_EQ(animator->currentStateName(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(HumanModel, HumanAfterRoll,
                         ::testing::Values(AfterRollCase{"Standing", false, false, "Idle"},
                                           AfterRollCase{"Running", true, false, "Run"},
                                           AfterRollCase{"Pushing", true, true, "Push"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HumanModelTest, PushingEndsIntoRunningOrStanding) {
  GameObject* human = NewHuman();
  ASSERT_NE(human, nullptr);
  auto* animator = human->GetComponent<Animator>();
  animator->SetBool("isRunning", true);
  animator->SetBool("isPushing", true);
  Step(*animator, 0.5f);
  EXPECT_EQ(animator->currentStateName(), "Push");
  animator->SetBool("isPushing", false);
  Step(*animator, 0.3f);
  EXPECT_EQ(animator->currentStateName(), "Run");
  animator->SetBool("isPushing", true);
  Step(*animator, 0.3f);
  animator->SetBool("isRunning", false);
  // Both flags drop before the next Advance, so the animator sees them off together and has to end
  // in "Idle", with no running flag to lead it to "Run".
  animator->SetBool("isPushing", false);
  Step(*animator, 0.3f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(HumanModelTest, EndOfMatchReactionsHoldAgainstTheRunningFlag) {
  GameObject* human = NewHuman();
  ASSERT_NE(human, nullptr);
  auto* animator = human->GetComponent<Animator>();
  animator->SetBool("isRunning", true);
  Step(*animator, 0.3f);
  animator->SetTrigger("dance");
  // The trigger and the dropped flag reach the same Advance. Dropping the flag alone would lead
  // from "Run" to "Idle", so the dance has to win over that and then hold for two seconds.
  animator->SetBool("isRunning", false);
  Step(*animator, 2.0f);
  EXPECT_EQ(animator->currentStateName(), "Dance");
}

}  // namespace
