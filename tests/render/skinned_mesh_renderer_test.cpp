/*
 * Checks a model made of rigid parts hung on a tree of bones. A rig is read from JSON, SetModel
 * gives it to the renderer together with a pose that starts at rest, and ComputePartMatrices
 * chains object, bones and part offsets into one matrix per part. The tests change the pose or the
 * object and compare where the parts end up. The table at the end lists rigs that must be refused,
 * each with the place its error has to name.
 */
#include <gtest/gtest.h>

#include "platform/base/json/json.h"
#include <string>

#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

// A root one unit up, an arm one unit to its right, and a box hanging half a unit below
// the arm.
constexpr const char* kRig = R"({
  "bones": [{"name": "Root", "position": [0, 1, 0]},
            {"name": "Arm", "parent": "Root", "position": [1, 0, 0]}],
  "parts": [{"bone": "Root", "mesh": "sphere", "shade": 0.5},
            {"bone": "Arm", "mesh": "box", "position": [0, -0.5, 0], "scale": [0.2, 1, 0.2], "castsShadow": false}]})";

// Builds a new rig on each call. A failed read is reported with its error text, but null is still
// returned, so a caller that uses the rig directly checks it first.
std::shared_ptr<const Rig> TestRig() {
  std::string error;
  auto rig = Rig::FromJson(engine::Json::parse(kRig), "rig.json", error);
  EXPECT_TRUE(rig) << error;
  return rig;
}

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SkinnedMeshRendererTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    body_ = world().CreateObject("Human").AddComponent<SkinnedMeshRenderer>();
    body_->SetModel(TestRig(), "rig.json");
  }
  // Works out the matrices anew on each call, so changes to the pose or the object made just
  // before are included. A part number out of range throws.
  Vector3 PartPosition(size_t part) {
    body_->ComputePartMatrices(matrices_, bones_);
    return matrices_.at(part).GetPosition();
  }

  SkinnedMeshRenderer* body_ = nullptr;
  // Filled by ComputePartMatrices with one matrix per part, in the order of the rig's parts.
  std::vector<Matrix4x4> matrices_;
  std::vector<Matrix4x4> bones_;
};

TEST_F(SkinnedMeshRendererTest, RestPoseChainsBonesAndParts) {
  ExpectNear(PartPosition(0), {0, 1, 0});
  // Root at (0, 1, 0), plus the arm's (1, 0, 0), plus the part's own (0, -0.5, 0), gives (1, 0.5,
  // 0). The part's scale does not move it.
  ExpectNear(PartPosition(1), {1, 0.5f, 0});
  EXPECT_FLOAT_EQ(body_->rig()->parts[0].shade, 0.5f);
}

TEST(RigFile, PartsCastShadowsUnlessTheFileSaysNot) {
  const auto rig = TestRig();
  ASSERT_TRUE(rig);
  EXPECT_TRUE(rig->parts.at(0).castsShadow);
  EXPECT_FALSE(rig->parts.at(1).castsShadow);
}

TEST_F(SkinnedMeshRendererTest, TurningAParentBoneCarriesItsChildrensParts) {
  body_->pose()[0].rotation = Quaternion::Euler(0, 90, 0);
  // Only the arm's sideways offset swings round. The height stays 1 - 0.5 = 0.5, since a turn
  // about the y axis leaves it alone.
  ExpectNear(PartPosition(1), Quaternion::Euler(0, 90, 0) * Vector3{1, 0, 0} + Vector3{0, 0.5f, 0});
  // The root's own part sits on the pivot, so the turn does not move it.
  ExpectNear(PartPosition(0), {0, 1, 0});
}

TEST_F(SkinnedMeshRendererTest, TheObjectsPoseMovesTheWholeModel) {
  body_->transform().SetPosition({0, 0, 5});
  body_->transform().SetLocalScale({2, 2, 2});
  // The scale applies to the model's offsets and not to the object's position: (1, 0.5, 0) doubled
  // is (2, 1, 0), then 5 is added in z.
  ExpectNear(PartPosition(1), {2, 1, 5});
}

TEST_F(SkinnedMeshRendererTest, PoseStartsAtRestAndRestartsForANewModel) {
  ASSERT_EQ(body_->pose().size(), 2u);
  body_->pose()[1].position = {5, 5, 5};
  // The rest pose is kept apart from the pose being edited, so writing to one leaves the other as
  // it was.
  ExpectNear(body_->restPose(1).position, {1, 0, 0});
  body_->SetModel(TestRig(), "again");
  ExpectNear(body_->pose()[1].position, {1, 0, 0});
  EXPECT_EQ(body_->BoneIndex("Arm"), 1);
  // Bones are numbered by their order in the file, and a name that is not there gives -1.
  EXPECT_EQ(body_->BoneIndex("Tail"), -1);
}

TEST_F(SkinnedMeshRendererTest, WithoutAModelThereIsNothingToDraw) {
  // Having no model is an allowed state: the matrices come out empty and looking up a bone gives
  // -1.
  body_->SetModel(nullptr);
  body_->ComputePartMatrices(matrices_, bones_);
  EXPECT_TRUE(matrices_.empty());
  EXPECT_EQ(body_->BoneIndex("Root"), -1);
}

// The field where is text that the error must contain, such as the path to the field at fault.
struct BadRigCase {
  const char* name;
  const char* json;
  const char* where;
};

class BadRig : public ::testing::TestWithParam<BadRigCase> {};

TEST_P(BadRig, IsRefusedWithThePlace) {
  std::string error;
  EXPECT_EQ(Rig::FromJson(engine::Json::parse(GetParam().json), "models/bad.json", error), nullptr);
  EXPECT_NE(error.find("models/bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
}

// A parent has to stand earlier in the list than its child, so naming a later bone is refused even
// though it exists. An unknown field is an error and is not ignored, so a misspelling cannot pass
// unseen. The shade of 1e300 fits a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    Rig, BadRig,
    ::testing::Values(BadRigCase{"NoBones", R"({"parts": []})", "bones"},
                      BadRigCase{"BoneWithoutName", R"({"bones": [{"position": [0, 0, 0]}]})", "bones[0]"},
                      BadRigCase{"TwoBonesOneName", R"({"bones": [{"name": "A"}, {"name": "A"}]})", "bones[1]"},
                      BadRigCase{"ParentLaterInTheList",
                                 R"({"bones": [{"name": "A", "parent": "B"}, {"name": "B"}]})", "bones[0].parent"},
                      BadRigCase{"PartOnUnknownBone", R"({"bones": [{"name": "A"}], "parts": [{"bone": "B"}]})",
                                 "parts[0].bone"},
                      BadRigCase{"PartOfUnknownMesh",
                                 R"({"bones": [{"name": "A"}], "parts": [{"bone": "A", "mesh": "teapot"}]})",
                                 "parts[0].mesh"},
                      BadRigCase{"MeshNotAName",
                                 R"({"bones": [{"name": "A"}], "parts": [{"bone": "A", "mesh": 3}]})",
                                 "parts[0].mesh: expected a string, got 3"},
                      BadRigCase{"MisspelledField", R"({"bones": [{"name": "A", "positon": [0, 1, 0]}]})",
                                 "bones[0].positon: unknown field"},
                      BadRigCase{"ShadeBeyondAFloat",
                                 R"({"bones": [{"name": "A"}], "parts": [{"bone": "A", "shade": 1e300}]})",
                                 "parts[0].shade"},
                      BadRigCase{"ShortScale",
                                 R"({"bones": [{"name": "A"}], "parts": [{"bone": "A", "scale": [1, 1]}]})",
                                 "parts[0].scale"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
