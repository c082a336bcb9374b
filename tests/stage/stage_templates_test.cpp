/*
 * Places the shipped templates and checks that the references, tags and triggers which the stage
 * code relies on are really there, so that a broken template fails here rather than in a match.
 * Each test places one template, takes its main component and follows that component's fields to
 * the parts it names. Checks that later lines dereference are assertions and end the test; the
 * rest are expectations, so one run can report several missing parts. Only the sticker test steps
 * frames itself, after cutting the sticker loose from its bridge.
 */
#include <cmath>
// The shipped tower and bridge templates carry what the floors, followers and leaders
// find on them.
#include <string>

#include "input_camera/canvas_rotation.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "presentation/assets_fixture.h"
#include "presentation/feedback_manager.h"
#include "stage/bridge.h"
#include "stage/bridge_intake.h"
#include "stage/floor_edge.h"
#include "stage/jump_area.h"
#include "stage/tower.h"
#include "stage/tower_area.h"
#include "stage/wall_segment.h"

namespace game {
namespace {

using StageTemplatesTest = GameAssetsTest;

// A trigger of that tag whose object carries the area that hands on the humans entering it.
template <class Area>
bool HasArea(const engine::GameObject& root, const std::string& tag) {
  // Tag, trigger and area have to sit on the same object. A tagged trigger whose area is on its
  // parent or child does not pass.
  for (engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>(true))
    if (collider->gameObject().CompareTag(tag) && collider->isTrigger() && collider->GetComponent<Area>()) return true;
  return false;
}

TEST_F(StageTemplatesTest, TowerHasItsSegmentsPolesPadAndBothVolumes) {
  engine::GameObject* placed = Place("Tower");
  ASSERT_NE(placed, nullptr);
  auto* tower = placed->GetComponent<Tower>();
  ASSERT_NE(tower, nullptr);
  // Stacking lights one segment per human, so a capacity above the number of segments would run
  // past the end of the list. Spare segments are allowed.
  ASSERT_GE(static_cast<int>(tower->walls.size()), tower->capacity);
  for (const auto& segment : tower->walls) {
    ASSERT_TRUE(segment);
    // A full wall starts the arrows of its segments, so a segment without any would leave a gap in
    // the run.
    EXPECT_FALSE(segment->arrowAnimations.empty());
  }
  EXPECT_TRUE(tower->leftPole && tower->rightPole && tower->floorRenderer);
  EXPECT_TRUE(HasArea<TowerArea>(*placed, "TowerArea"));
  EXPECT_TRUE(HasArea<JumpArea>(*placed, "JumpArea"));
}

TEST_F(StageTemplatesTest, EveryFloorAboveTheFirstHasTheEdgeThatPutsALeaderOnIt) {
  for (const char* name : {"Floor", "FinalFloor"}) {
    engine::GameObject* placed = Place(name);
    // An assertion leaves the whole test, so if "Floor" cannot be placed, "FinalFloor" is not
    // tried.
    ASSERT_NE(placed, nullptr) << name;
    EXPECT_TRUE(HasArea<FloorEdge>(*placed, "StageWall")) << name;
  }
}

TEST_F(StageTemplatesTest, BridgeHasItsDeckPushObjectIntakeAndGate) {
  engine::GameObject* placed = Place("Bridge");
  ASSERT_NE(placed, nullptr);
  auto* bridge = placed->GetComponent<Bridge>();
  ASSERT_NE(bridge, nullptr);
  EXPECT_TRUE(bridge->previousFloorDropArea && bridge->nextFloorDropArea && bridge->bridgeFloor);
  EXPECT_TRUE(bridge->remainingText && bridge->feedback && bridge->floorRenderer);
  ASSERT_TRUE(bridge->pushObject && bridge->pushObjectModel);
  // The model has to hang under the push object to be carried along when that object moves or
  // turns.
  EXPECT_TRUE(bridge->pushObjectModel->IsChildOf(*bridge->pushObject));
  ASSERT_TRUE(bridge->previousFloorDropDetector);
  EXPECT_TRUE(bridge->previousFloorDropDetector->isTrigger());
  EXPECT_TRUE(bridge->previousFloorDropDetector->gameObject().CompareTag("BridgeArea"));
  EXPECT_TRUE(HasArea<BridgeIntake>(*placed, "BridgeArea"));
  ASSERT_TRUE(bridge->gandalf);
  // A solid collider, unlike the intake's trigger, which humans must be able to enter.
  EXPECT_FALSE(bridge->gandalf->isTrigger());
  auto* blocking = bridge->pushObjectModel->gameObject().GetComponent<engine::Collider>();
  ASSERT_NE(blocking, nullptr);
  EXPECT_FALSE(blocking->isTrigger()) << "a closed bridge stops leaders";
  EXPECT_TRUE(bridge->pushObjectModel->gameObject().CompareTag("PushObject"));
  // The sticker starts switched off. Once active it plays and removes itself, so one left on in
  // the template would be gone before it was needed.
  EXPECT_FALSE(bridge->feedback->activeSelf());
}

// Once the push object has rolled over, its model is set to a pose of its own; the drum
// that is seen still lies across the deck then, as it rolled, not along it on its end.
TEST_F(StageTemplatesTest, TheDrumLiesAcrossTheDeckWhenTheRolledOverModelTakesItsFlatPose) {
  engine::GameObject* placed = Place("Bridge");
  ASSERT_NE(placed, nullptr);
  auto* bridge = placed->GetComponent<Bridge>();
  ASSERT_TRUE(bridge && bridge->pushObject && bridge->pushObjectModel);
  // Set on the model alone, leaving the push object as placed, so the drum's direction comes from
  // this pose and its own offset within the model.
  bridge->pushObjectModel->SetEulerAngles({90, 0, 90});
  int drums = 0;
  for (const engine::MeshRenderer* shown : bridge->pushObject->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
    if (shown->gameObject().name() != "Drum") continue;
    ++drums;
    // The drum's length runs along its local up. The axis has unit length, so an x of 1 or -1
    // leaves nothing for y and z; the sign is dropped because either end may point to +x.
    const engine::Vector3 axis = shown->transform().up();
    EXPECT_NEAR(std::abs(axis.x), 1, 1e-3f) << "the drum's axis runs along " << axis.x << ", " << axis.y << ", " << axis.z;
  }
  // Without the count, a renamed drum would skip every check in the loop and still pass.
  EXPECT_EQ(drums, 1);
}

TEST_F(StageTemplatesTest, BridgeFeedbackIsAStickerThatShowsOneOfItsPicturesFacingTheCamera) {
  engine::GameObject* placed = Place("Bridge");
  ASSERT_NE(placed, nullptr);
  engine::Handle<engine::GameObject> feedback = placed->GetComponent<Bridge>()->feedback;
  ASSERT_TRUE(feedback);
  auto* sticker = feedback->GetComponent<FeedbackManager>();
  ASSERT_NE(sticker, nullptr);
  ASSERT_FALSE(sticker->feedbackSprites.empty());
  for (const engine::TextureField& picture : sticker->feedbackSprites) {
    ASSERT_TRUE(picture.asset) << picture.name;
    EXPECT_GT(picture.asset->width, 0) << picture.name;
  }
  auto* renderer = feedback->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_NE(feedback->GetComponent<CanvasRotation>(), nullptr) << "a sticker seen edge-on cannot be read";

  // The sticker on its own: the bridge around it needs a whole match to start.
  feedback->transform().SetParent(nullptr);
  // The order matters: a sticker still parented to the bridge would be destroyed with it, and the
  // component pointers taken above would dangle.
  world().DestroyImmediate(*placed);
  feedback->SetActive(true);
  Frame();
  bool shown = false;
  for (const engine::TextureField& picture : sticker->feedbackSprites) shown |= renderer->sprite.asset == picture.asset;
  EXPECT_TRUE(shown) << "the sticker shows one of its own pictures";
  Frames(70);
  // The handle turns false once its object is gone. The sticker and renderer pointers are dead
  // from here on, so checks on them belong before the long run of frames.
  EXPECT_FALSE(feedback) << "the sticker removes itself once it has popped out";
}

}  // namespace
}  // namespace game
