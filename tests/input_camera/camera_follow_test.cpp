/*
 * Checks where the match camera stands and how wide it sees: during the opening glide, while
 * following the leader with a growing crowd, during a climb, and after a win or a loss. The
 * fixture builds a small match in code, and tests change the crowd, the model state or the match
 * result, let frames of fixed length pass, then compare the settled pose with one worked out from
 * the placed offset. Phase changes are read from the trace. Tests of following must call
 * FinishGlide() first.
 */
#include "input_camera/camera_follow.h"

#include <cmath>

#include "../match/match_fixture.h"
#include "characters/follower.h"
#include "characters/leader.h"
#include "characters/model_controller.h"
#include "characters/team.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "stage/floor.h"

namespace game {
namespace {

constexpr double kFollowFrame = 1.0 / 60;
constexpr float kDesignedFov = 55;
const engine::Vector3 kLeaderAt{2, 0, 4};
const engine::Vector3 kOffset{0, 16, -15};
const engine::Vector3 kDesignedAngles{42, 0, 0};

// Rounds to the nearest frame, since 1.0 / 60 is inexact and cutting off could lose one: 4 seconds
// give 240 frames.
int FramesFor(double seconds) { return static_cast<int>(std::lround(seconds / kFollowFrame)); }

// The match hub, the player's team with its leader on a floor, and the camera placed at
// an offset from that leader, as the match scene has them.
class CameraFollowTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    BuildMatch();
    // The batch stays open to the end of SetUp, so the leader, the player's team and the camera's
    // end framing are all assigned before it closes.
    engine::World::LifecycleBatch batch(world());
    floor_ = world().CreateObject("Floor0").AddComponent<Floor>();
    engine::GameObject& teamObject = world().CreateObject("Team0");
    team_ = teamObject.AddComponent<Team>();
    engine::GameObject& leaderObject = world().CreateObject("Leader", &teamObject.transform());
    leaderObject.transform().SetPosition(kLeaderAt);
    leader_ = leaderObject.AddComponent<Leader>();
    model_ = leaderObject.AddComponent<ModelController>();
    team_->leader = leader_;
    Match().playerTeam = team_;
    engine::GameObject& cameraObject = world().CreateObject("Main Camera");
    cameraObject.transform().SetPosition(kLeaderAt + kOffset);
    cameraObject.transform().SetEulerAngles(kDesignedAngles);
    camera_ = cameraObject.AddComponent<engine::Camera>();
    camera_->fieldOfView = kDesignedFov;
    follow_ = cameraObject.AddComponent<CameraFollow>();
    follow_->playerTeam = team_;
    follow_->levelEndOffset = {0, -4, 6};
    follow_->levelEndRotation = {15, 180, 0};
  }

  // Runs many short frames instead of one long one, so that blends and timers advance as in play.
  void Wait(double seconds) { Frames(FramesFor(seconds), kFollowFrame); }
  // Brings the camera to plain following, with 0.1 s (six frames) to spare. It also puts the
  // leader on floor_, where GiveFollowers() places the crowd, since followers on another floor do
  // not count for the camera.
  void FinishGlide() {
    Wait(CameraFollow::kGlideDelaySeconds + CameraFollow::kGlideSeconds + 0.1);
    leader_->floor = floor_;
  }
  // Adds to the crowd already there; `count` is not a new total.
  void GiveFollowers(int count) {
    for (int i = 0; i < count; ++i) {
      auto* follower = world().CreateObject("Follower", &team_->transform()).AddComponent<Follower>();
      follower->floor = floor_;
      team_->followers.emplace_back(follower);
    }
  }
  engine::Vector3 CameraAt() const { return follow_->transform().position(); }
  engine::Vector3 Forward() const { return follow_->transform().forward(); }

  Floor* floor_ = nullptr;
  Team* team_ = nullptr;
  Leader* leader_ = nullptr;
  ModelController* model_ = nullptr;
  engine::Camera* camera_ = nullptr;
  CameraFollow* follow_ = nullptr;
};

TEST_F(CameraFollowTest, GlideStartsLowAndBehindAndEndsOnThePlacedPoseAfterTwoAndAHalfSeconds) {
  Frame(kFollowFrame);
  const engine::Vector3 placed = kLeaderAt + kOffset;
  EXPECT_NEAR(CameraAt().y, CameraFollow::kGlideHeight, 1e-4f);
  EXPECT_NEAR(CameraAt().z, placed.z - CameraFollow::kGlideBackOff, 1e-4f);
  EXPECT_NEAR(engine::Quaternion::Angle(follow_->transform().rotation(), engine::Quaternion::Euler({20, 0, 0})), 0, 0.1f);

  // One frame has already run, so this ends at kGlideSeconds. The start delay is not yet used up,
  // which is why the view is at its widest while the glide is still unfinished.
  Wait(CameraFollow::kGlideSeconds - kFollowFrame);
  // The view widens to 60 in two seconds, whatever the designer gave the camera.
  EXPECT_NEAR(camera_->fieldOfView, CameraFollow::kGlideFov, 0.05f);
  EXPECT_FALSE(follow_->startAnimationCompleted);
  EXPECT_TRUE(Traced("camera").empty());

  // Brings the total to glide plus delay plus 0.05 s, three frames past the end.
  Wait(CameraFollow::kGlideDelaySeconds + 0.05);
  EXPECT_TRUE(follow_->startAnimationCompleted);
  EXPECT_LT(engine::Vector3::Distance(CameraAt(), placed), 1e-3f);
  EXPECT_NEAR(engine::Quaternion::Angle(follow_->transform().rotation(), engine::Quaternion::Euler(kDesignedAngles)), 0, 0.1f);
  ASSERT_EQ(Traced("camera").size(), 1u);
  EXPECT_EQ(Traced("camera")[0]["phase"], "follow");
  // The angle the camera was given, 55, is remembered even though the glide has changed the live
  // one.
  EXPECT_FLOAT_EQ(follow_->firstFov, kDesignedFov);
}

TEST_F(CameraFollowTest, CrowdPullsTheCameraBackHalfAUnitPerFollowerUpToSeven) {
  struct Case {
    int followers;
    float pullBack;
    float widening;
  };
  // Both values grow by a half per follower but stop at different limits: 14 followers give 7 and
  // 7, 20 would give 10 and 10 but the pull back stays at 7, and 30 would widen by 15 but stops at
  // 10.
  const Case cases[] = {{0, 0, 0}, {4, 2, 2}, {14, 7, 7}, {20, 7, 10}, {30, 7, 10}};
  FinishGlide();
  int given = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.followers);
    // The crowd carries over between cases, so just the difference is added: 0, 4, 10, 6, then 10.
    // The cases must therefore stay in rising order.
    GiveFollowers(c.followers - given);
    given = c.followers;
    Wait(4);  // the blend and the 5 degrees a second of the view settle
    // The pull back runs along the line of sight and not along world z, so a tilted camera changes
    // in height as well as in depth.
    const engine::Vector3 expected = kLeaderAt + kOffset - Forward() * c.pullBack;
    EXPECT_LT(engine::Vector3::Distance(CameraAt(), expected), 1e-3f);
    EXPECT_NEAR(camera_->fieldOfView, kDesignedFov + c.widening, 1e-3f);
  }
}

TEST_F(CameraFollowTest, FollowersOnAnotherFloorDoNotPullTheCameraBack) {
  FinishGlide();
  GiveFollowers(6);
  // The team still lists all six, so it is the floor and not the length of the list that decides.
  for (const auto& follower : team_->followers) follower->floor = nullptr;
  Wait(4);
  EXPECT_LT(engine::Vector3::Distance(CameraAt(), kLeaderAt + kOffset), 1e-3f);
}

TEST_F(CameraFollowTest, ClimbingDropsTheCameraAndPullsItBackUntilTheClimbEnds) {
  FinishGlide();
  Wait(1);
  model_->state = ModelController::State::Climbing;
  Wait(3);
  // Two shifts add up: back along the view by zoomConstant, and straight down in world space by
  // descendConstant.
  const engine::Vector3 climbing =
      kLeaderAt + kOffset - Forward() * follow_->zoomConstant - engine::Vector3::up() * follow_->descendConstant;
  EXPECT_LT(engine::Vector3::Distance(CameraAt(), climbing), 1e-3f);

  model_->state = ModelController::State::Idle;
  Wait(3);
  EXPECT_LT(engine::Vector3::Distance(CameraAt(), kLeaderAt + kOffset), 1e-3f);
  std::vector<std::string> phases;
  for (const auto& line : Traced("camera")) phases.push_back(line["phase"].get<std::string>());
  // A line is written when the phase changes, not per frame: three lines for seven seconds of
  // following and climbing.
  EXPECT_EQ(phases, (std::vector<std::string>{"follow", "climb", "follow"}));
}

TEST_F(CameraFollowTest, AWinFramesTheVictoryPoseWhileALossKeepsFollowing) {
  FinishGlide();
  // The loss comes first because a win ends the following for good in this test; the camera must
  // still be at its usual place two seconds later.
  Match().GameLostEvent().Invoke();
  Wait(2);
  EXPECT_FALSE(follow_->gameWon);
  EXPECT_LT(engine::Vector3::Distance(CameraAt(), kLeaderAt + kOffset), 1e-3f);

  Match().GameWonEvent().Invoke();
  Wait(4);
  // The end offset is added to the follow position: (2, 0, 4) + (0, 16, -15) + (0, -4, 6) = (2,
  // 12, -5).
  EXPECT_LT(engine::Vector3::Distance(CameraAt(), kLeaderAt + kOffset + follow_->levelEndOffset), 1e-2f);
  EXPECT_NEAR(engine::Quaternion::Angle(follow_->transform().rotation(), engine::Quaternion::Euler(follow_->levelEndRotation)), 0, 0.5f);
  EXPECT_NEAR(camera_->fieldOfView, kDesignedFov, 1e-3f);
  EXPECT_EQ(Traced("camera", "phase", "victory").size(), 1u);
}

TEST_F(CameraFollowTest, AWinDuringTheGlideGoesStraightToTheVictoryFraming) {
  // Stops inside the glide, so FinishGlide() is left out on purpose.
  Wait(1);
  Match().GameWonEvent().Invoke();
  Wait(4);
  EXPECT_LT(engine::Vector3::Distance(CameraAt(), kLeaderAt + kOffset + follow_->levelEndOffset), 1e-2f);
  // Reaching the end pose is not enough: a "follow" line would mean that the glide had handed over
  // to following on the way.
  EXPECT_TRUE(Traced("camera", "phase", "follow").empty());
}

}  // namespace
}  // namespace game
