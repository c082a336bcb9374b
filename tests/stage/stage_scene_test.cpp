// The shipped match scene at play: the stage the line-up builds, and a leader with a crowd
// walking up the next floor's ramp, through its "StageWall", onto its flat part.
#include <string>
#include <vector>

#include "app/scenes.h"
#include "characters/follower.h"
#include "characters/indicator.h"
#include "characters/leader.h"
#include "characters/team.h"
#include "match/shipped_match_fixture.h"
#include "match/stored_level.h"
#include "platform/audio/audio_clips.h"
#include "platform/data/assets.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_system.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"
#include "stage/tower.h"

namespace game {
namespace {

constexpr int kBootScene = 0;
constexpr int kMatchScene = 2;
constexpr double kFrame = 1.0 / 50;
constexpr float kRise = 10 * 0.42f;  // the shipped towers hold ten

class StageSceneTest : public ShippedGameTest {
 protected:
  // The match of that level, counted down and racing.
  void Race(int level) {
    engine::StoredSettings::SetInt(kLevelKey, level);
    ASSERT_EQ(world().LoadSceneNow(kBootScene), std::nullopt);
    // Past the boot scene's own choice of the next scene, straight into the match.
    Frame(kFrame);
    ASSERT_EQ(world().LoadSceneNow(kMatchScene), std::nullopt);
    for (int i = 0; i < 400 && Match().state != LevelManager::LevelState::Playing; ++i) Frame(kFrame);
    ASSERT_EQ(Match().state, LevelManager::LevelState::Playing);
    ASSERT_EQ(world().fatalError(), std::nullopt);
  }
  // Holds the joystick pushed straight up the screen: the leader runs along +z.
  static void PushForward() {
    engine::Input::FeedPointer({engine::PointerPhase::Down, kScreenWidth / 2.0, kScreenHeight * 0.75});
    Frame(kFrame);
    engine::Input::FeedPointer({engine::PointerPhase::Move, kScreenWidth / 2.0, kScreenHeight * 0.75 - 150});
    Frame(kFrame);
  }
};

TEST_F(StageSceneTest, EveryLevelsStageRisesByTheTowersAndLandsTheFinalFloorsLanes) {
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Race(level);
    const FloorManager& stage = *Match().floorManager;
    ASSERT_EQ(stage.floorCount(), static_cast<int>(Match().bridgeCapacities.size()) + 1);
    for (int i = 0; i < stage.floorCount(); ++i) {
      const Floor& floor = *stage.floors[i];
      EXPECT_NEAR(floor.surfaceY(), kRise * static_cast<float>(i), 1e-3f);
      if (i + 1 == stage.floorCount()) continue;
      for (const auto& tower : floor.towers) EXPECT_EQ(tower->topFloor.Get(), stage.floors[i + 1].Get());
      EXPECT_EQ(static_cast<int>(floor.bridges.size()), 4);
    }
    EXPECT_EQ(stage.floors.back().Get(), Match().finalFloor.Get());
    EXPECT_EQ(stage.floors.back()->podiumPositions.size(), 4u);
  }
}

TEST_F(StageSceneTest, ALeaderWalksUpTheRampThroughTheStageWallAndLeavesItsCrowdBehind) {
  Race(2);
  const FloorManager& stage = *Match().floorManager;
  ASSERT_EQ(stage.floorCount(), 3) << "level 2 climbs two bridge floors to the final floor";
  const Floor& next = *stage.floors[1];
  Team& team = *Match().playerTeam;
  Leader& leader = *team.leader;
  // Where lane 2's bridge lands, just short of the next floor's ramp, with a crowd behind
  // (between the bridges the towers' walkways run over the ramp).
  const engine::Vector3 start = next.transform().position() + engine::Vector3{5.5f, -kRise + 0.05f, -0.8f};
  auto* body = leader.GetComponent<engine::Rigidbody>();
  body->SetPosition(start);
  body->SetRotation(engine::Quaternion::Identity());
  for (int i = 0; i < 6; ++i) team.SpawnFollower();
  ASSERT_EQ(team.noOfFollowers(), 6);
  std::vector<engine::Handle<engine::GameObject>> crowd;
  for (const auto& follower : team.followers) crowd.emplace_back(&follower->gameObject());

  PushForward();
  for (int i = 0; i < 400 && leader.transform().position().z < next.transform().position().z + 14; ++i) Frame(kFrame);

  EXPECT_EQ(leader.floor.Get(), &next);
  const auto changed = Traced("floor_changed");
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0]["floor"], 1);
  EXPECT_EQ(changed[0]["followersLost"], 6);
  EXPECT_EQ(team.noOfFollowers(), 0) << "a leader arrives on a new floor alone";
  const engine::Vector3 at = leader.transform().position();
  EXPECT_GT(at.z, next.transform().position().z + 12) << "up the ramp and onto the flat part";
  EXPECT_NEAR(at.y, next.surfaceY(), 0.1f) << "standing on the next floor";
  EXPECT_FALSE(Match().isGameOver()) << "floor 1 of level 2 is not the final floor";
  Frames(150, kFrame);
  for (const auto& human : crowd) EXPECT_FALSE(human) << "the crowd it brought is gone";
}

TEST_F(StageSceneTest, ThePlayersStandShrinksAwayOnceItsLeaderRunsOffTheBotsStandsStay) {
  Race(3);
  std::vector<engine::Handle<engine::GameObject>> stands;
  for (const auto& team : Match().teams) {
    ASSERT_TRUE(team && team->stand);
    stands.emplace_back(&team->stand->gameObject());
  }
  Frames(25, kFrame);
  ASSERT_TRUE(stands[0]) << "a leader standing on its stand keeps it";

  PushForward();
  Frames(100, kFrame);
  EXPECT_FALSE(stands[0]) << "the player's leader ran off its stand";
  for (size_t id = 1; id < stands.size(); ++id) {
    EXPECT_TRUE(stands[id]) << "team " << id << ": only the player's leader carries the tag the stand answers";
  }
}

TEST_F(StageSceneTest, ThePlayersArrowPointsUpTheStageWhileItsLeaderRunsSideways) {
  Race(3);
  const Team& player = *Match().teams[0];
  ASSERT_TRUE(player.leader);
  Indicator* arrow = player.leader->gameObject().GetComponentInChildren<Indicator>();
  ASSERT_NE(arrow, nullptr) << "the player's leader carries its direction arrow";
  for (size_t id = 1; id < Match().teams.size(); ++id)
    EXPECT_EQ(Match().teams[id]->leader->gameObject().GetComponentInChildren<Indicator>(), nullptr)
        << "team " << id << ": bots need no arrow";

  // Dragged to the right: the leader turns to run along +x, its arrow keeps to +z.
  engine::Input::FeedPointer({engine::PointerPhase::Down, kScreenWidth / 2.0, kScreenHeight * 0.75});
  Frame(kFrame);
  engine::Input::FeedPointer({engine::PointerPhase::Move, kScreenWidth / 2.0 + 150, kScreenHeight * 0.75});
  Frames(30, kFrame);
  EXPECT_GT(player.leader->transform().forward().x, 0.9f) << "the leader turned";
  const engine::Vector3 pointing = arrow->transform().forward();
  EXPECT_NEAR(pointing.x, 0, 1e-4);
  EXPECT_NEAR(pointing.z, 1, 1e-4);
}

}  // namespace
}  // namespace game
