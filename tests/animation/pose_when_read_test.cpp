#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animation/shipped_assets_fixture.h"
#include "platform/animation/animator.h"
#include "platform/data/scene_loader.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

using namespace engine;

namespace {

constexpr float kPoseFrame = 1.0f / 60;

// An animator poses its model's bones only when the pose is read. Two humans play the
// same script: one is read every frame, as a window draws it; the other is read only at
// the end, as after frames nobody drew. Their poses must not differ.
class PoseWhenReadTest : public ShippedAssetsTest {
 protected:
  struct Human {
    Animator* animator = nullptr;
    SkinnedMeshRenderer* body = nullptr;
  };
  static Human NewHuman() {
    GameObject* object = Instantiate(TemplateRef("Human"));
    EXPECT_NE(object, nullptr);
    if (!object) return {};
    return {object->GetComponent<Animator>(), object->GetComponentInChildren<SkinnedMeshRenderer>()};
  }
  static void ExpectSamePose(const std::vector<BonePose>& drawn, const std::vector<BonePose>& late,
                             const std::string& scenario) {
    ASSERT_EQ(drawn.size(), late.size()) << scenario;
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].position, late[i].position) << scenario << ", bone " << i;
      // Quaternions compare as rotations, within a tolerance: here every bit must agree.
      const Quaternion a = drawn[i].rotation, b = late[i].rotation;
      EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << scenario << ", bone " << i;
      EXPECT_EQ(drawn[i].scale, late[i].scale) << scenario << ", bone " << i;
    }
  }
};

// What the crowd's code does to a human's animator before some frames.
struct Step {
  const char* parameter;  // a bool set on, or a trigger
  int frames;
};

TEST_F(PoseWhenReadTest, APoseReadLateIsThePoseReadEveryFrame) {
  // The human's fades last 7 to 12 frames.
  const struct {
    const char* scenario;
    std::vector<Step> steps;
    bool endsInAFade;
  } cases[] = {
      {"one state playing", {{"isRunning", 40}}, false},
      {"a cross-fade half done", {{"isRunning", 20}, {"isPushing", 5}}, true},
      {"a fade cut short by another, which starts from the pose on screen",
       {{"isRunning", 20}, {"isPushing", 4}, {"dance", 5}}, true},
      {"a cut fade cut again", {{"isRunning", 3}, {"isPushing", 3}, {"angry", 3}, {"dance", 4}}, true},
  };
  for (const auto& c : cases) {
    const Human drawn = NewHuman(), late = NewHuman();
    ASSERT_TRUE(drawn.animator && drawn.body && late.animator && late.body);
    for (const Step& step : c.steps) {
      for (const Human& human : {drawn, late}) {
        const bool isBool = human.animator->ParameterKind(step.parameter) == AnimatorParameterKind::Bool;
        if (isBool) human.animator->SetBool(step.parameter, true);
        else human.animator->SetTrigger(step.parameter);
      }
      for (int frame = 0; frame < step.frames; ++frame) {
        drawn.animator->Advance(kPoseFrame);
        late.animator->Advance(kPoseFrame);
        drawn.body->pose();
      }
    }
    EXPECT_EQ(late.animator->fadingStateName() != "", c.endsInAFade) << c.scenario;
    ExpectSamePose(drawn.body->pose(), late.body->pose(), c.scenario);
  }
}

TEST_F(PoseWhenReadTest, AModelKeepsTheLastPoseOfAnAnimatorThatIsGone) {
  const Human drawn = NewHuman(), late = NewHuman();
  ASSERT_TRUE(drawn.animator && drawn.body && late.animator && late.body);
  const std::vector<BonePose> rest = late.body->pose();
  for (const Human& human : {drawn, late}) ASSERT_TRUE(human.animator->CrossFade("Run", 0));
  for (int frame = 0; frame < 13; ++frame) {
    drawn.animator->Advance(kPoseFrame);
    late.animator->Advance(kPoseFrame);
    drawn.body->pose();
  }
  World::Current().DestroyImmediate(*drawn.animator);
  World::Current().DestroyImmediate(*late.animator);
  ExpectSamePose(drawn.body->pose(), late.body->pose(), "animator destroyed");
  EXPECT_NE(late.body->pose()[0].position, rest[0].position);
}

}  // namespace
