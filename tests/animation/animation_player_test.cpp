/*
 * Drives the Animation component by hand through Advance and reads the result off a child
 * transform. The fixture's clips move that child one unit in one second, so the arrow's height
 * equals the clip's local time and can be checked directly. One test uses the world's frame loop
 * instead, and another counts heap allocations.
 */
#include <gtest/gtest.h>

#include "platform/base/json/json.h"
#include <string>

#include "heap_allocations.h"
#include "platform/animation/animation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

// The child "Arrow" climbs from y 0 to y 1 over one second.
ClipField ArrowClip(const std::string& name, bool loop) {
  // Holds the parser's complaint, printed if the clip is refused.
  std::string error;
  auto clip = AnimationClip::FromJson(
      engine::Json::parse(R"({"length": 1, "loop": )" + std::string(loop ? "true" : "false") +
                            R"(, "curves": [{"path": "Arrow", "property": "position",
                                "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}]})"),
      name, name + ".json", error);
  EXPECT_TRUE(clip) << error;
  return {name, clip};
}

class AnimationPlayerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    GameObject& segment = world().CreateObject("Segment");
    // The child's name has to match the curve's path, \"Arrow\", or the clip would have nothing to
    // move.
    arrow_ = &world().CreateObject("Arrow", &segment.transform()).transform();
    player_ = segment.AddComponent<Animation>();
    // Order matters: Play without a name takes the first clip, so the looping one leads.
    player_->clips = {ArrowClip("arrows_up", true), ArrowClip("arrows_once", false)};
  }

  Animation& player() { return *player_; }
  float arrowY() const { return arrow_->localPosition().y; }

  Animation* player_ = nullptr;
  Transform* arrow_ = nullptr;
};

TEST_F(AnimationPlayerTest, PlayStartsTheFirstClipFromItsStart) {
  EXPECT_FALSE(player().isPlaying());
  ASSERT_TRUE(player().Play());
  EXPECT_TRUE(player().isPlaying());
  EXPECT_TRUE(player().IsPlaying("arrows_up"));
  EXPECT_FALSE(player().IsPlaying("arrows_once"));
  player().Advance(0.25f);
  EXPECT_NEAR(arrowY(), 0.25f, 1e-4f);
}

TEST_F(AnimationPlayerTest, LoopingClipWrapsUntilStoppedAndStopHoldsThePose) {
  player().Play("arrows_up");
  player().Advance(0.75f);
  // 0.75 + 0.5 = 1.25 s runs past the end of the one second loop and comes round to 0.25.
  player().Advance(0.5f);
  EXPECT_TRUE(player().isPlaying());
  EXPECT_NEAR(arrowY(), 0.25f, 1e-4f);

  player().Stop();
  EXPECT_FALSE(player().isPlaying());
  // Time given after Stop must not move the arrow, nor may stopping put it back to its rest pose.
  player().Advance(0.5f);
  EXPECT_NEAR(arrowY(), 0.25f, 1e-4f);
}

TEST_F(AnimationPlayerTest, OneShotClipEndsOnItsLastFrame) {
  player().Play("arrows_once");
  player().Advance(0.6f);
  EXPECT_TRUE(player().isPlaying());
  // The total of 1.2 s overshoots the clip; playback ends and the arrow stays at the last key's
  // height, 1.
  player().Advance(0.6f);
  EXPECT_FALSE(player().isPlaying());
  EXPECT_NEAR(arrowY(), 1, 1e-4f);
}

TEST_F(AnimationPlayerTest, PlayAgainRestartsFromTheBeginning) {
  player().Play("arrows_up");
  player().Advance(0.5f);
  player().Play("arrows_up");
  // No Advance lies between the second Play and this check, so Play itself has to apply the first
  // frame.
  EXPECT_NEAR(arrowY(), 0, 1e-4f);
}

TEST_F(AnimationPlayerTest, UnknownClipIsRefusedAndKeepsWhatPlays) {
  player().Play("arrows_up");
  // A refused name must not stop the clip already running.
  EXPECT_FALSE(player().Play("no_such_clip"));
  EXPECT_TRUE(player().IsPlaying("arrows_up"));
}

TEST_F(AnimationPlayerTest, SpeedScalesPlayback) {
  player().speed = 2;
  player().Play();
  // 0.2 s at speed 2 plays 0.4 s of the clip.
  player().Advance(0.2f);
  EXPECT_NEAR(arrowY(), 0.4f, 1e-4f);
}

TEST_F(AnimationPlayerTest, PlaysAutomaticallyWhenEnabledAndRunsOnTheFrameLoop) {
  GameObject& button = world().CreateObject("Button");
  // Switched off while it is set up, so that the later SetActive is the moment of enabling, with
  // the clips and playAutomatically already in place.
  button.SetActive(false);
  world().CreateObject("Arrow", &button.transform());
  auto* bouncing = button.AddComponent<Animation>();
  bouncing->clips = {ArrowClip("bounce", true)};
  bouncing->playAutomatically = true;
  EXPECT_FALSE(bouncing->isPlaying());
  button.SetActive(true);
  EXPECT_TRUE(bouncing->isPlaying());
  // Ten frames of 0.02 s make 0.2 s, and no test code calls Advance here.
  Frames(10, 0.02);
  EXPECT_NEAR(button.transform().Find("Arrow")->localPosition().y, 0.2f, 1e-3f);
}

TEST_F(AnimationPlayerTest, WithoutClipsPlayIsRefused) {
  player().clips.clear();
  EXPECT_FALSE(player().Play());
  EXPECT_FALSE(player().isPlaying());
}

TEST_F(AnimationPlayerTest, APlayerMadeAfterAnotherWentPosesWithoutAllocatingAndFromItsOwnRest) {
  SKIP_UNLESS_HEAP_ALLOCATIONS_COUNTED();
  player().Play("arrows_up");
  player().Advance(0.5f);
  world().Destroy(player().gameObject());
  Frame();
  GameObject& segment = world().CreateObject("Segment");
  Transform& arrow = world().CreateObject("Arrow", &segment.transform()).transform();
  arrow.SetLocalPosition({2, 0, 0});
  auto* next = segment.AddComponent<Animation>();
  next->clips = {ArrowClip("arrows_up", true)};
  // Taken after the clip is parsed and the component added, since both may allocate; only Play and
  // the first Advance are measured.
  const std::size_t before = test_support::HeapAllocations();
  next->Play("arrows_up");
  next->Advance(0.25f);
  EXPECT_EQ(test_support::HeapAllocations() - before, 0u);
  EXPECT_NEAR(arrow.localPosition().y, 0.25f, 1e-4f);
}

}  // namespace
