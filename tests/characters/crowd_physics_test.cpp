// A big crowd behind a running leader, on the engine's physics: it keeps together round
// corners, its humans do not pile into one another, and it settles when the leader stops.
#include <algorithm>

#include "characters/crowd_fixture.h"

namespace game {
namespace {

constexpr int kCrowd = 75;

class CrowdPhysicsTest : public CrowdTest {
 protected:
  // The slab's centre lies at -0.5 and it is 1 high, so its top is at y = 0, the height the floor
  // check below expects. Both floors are built, though the crowd stays on the first, because the
  // last floor in the list is made the final one.
  void SetUp() override {
    CrowdTest::SetUp();
    Ground({0, -0.5f, 0}, {200, 1, 200});
    BuildHub();
    BuildStage({FloorPlan{0}, FloorPlan{1}});
    team_ = &BuildTeam(0, {0, 0, 0}, true);
    Frame(kStep);
    Play();
    // The routine hands out followers over time, so it gets 4 * 75 = 300 steps, 6 seconds at 0.02,
    // to finish. The assert after it matters to the helpers below: with no followers the farthest
    // distance and the fastest speed would both be 0 and pass any upper limit.
    leader().modelController->StartRoutine(team_->SpawnFollowers(kCrowd));
    Steps(4 * kCrowd);
    ASSERT_EQ(team_->noOfFollowers(), kCrowd);
  }
  Leader& leader() { return *team_->leader; }

  float FarthestFromLeader() {
    float farthest = 0;
    for (engine::GameObject* human : FollowerObjects(*team_))
      farthest = std::max(farthest, engine::Vector3::Distance(human->transform().position(),
                                                              leader().transform().position()));
    return farthest;
  }
  // Compares each pair once, 75 * 74 / 2 = 2775 distances for the full crowd. Heights are
  // flattened first, so two humans at one spot cannot seem apart because one is higher.
  float ClosestPair() {
    const auto humans = FollowerObjects(*team_);
    float closest = 1e9f;
    for (size_t i = 0; i < humans.size(); ++i)
      for (size_t j = i + 1; j < humans.size(); ++j) {
        engine::Vector3 a = humans[i]->transform().position(), b = humans[j]->transform().position();
        a.y = b.y = 0;
        closest = std::min(closest, engine::Vector3::Distance(a, b));
      }
    return closest;
  }
  float FastestFollower() {
    float fastest = 0;
    for (engine::GameObject* human : FollowerObjects(*team_))
      fastest = std::max(fastest, human->GetComponent<engine::Rigidbody>()->velocity().magnitude());
    return fastest;
  }

  Team* team_ = nullptr;
};

TEST_F(CrowdPhysicsTest, SeventyFiveFollowersKeepUpRoundCornersWithoutPilingUp) {
  // A square run: forward, right, back, left, a second of each.
  const float legs[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  float worstSpread = 0;
  float worstGap = 1e9f;
  for (const auto& leg : legs) {
    Stick(leg[0], leg[1]);
    for (int step = 0; step < 75; ++step) {
      Steps(1);
      // Spread is sampled after every step because a straggler on a corner may have caught up by
      // the end of the leg; the gap is taken once per leg, as each sample goes through all pairs.
      worstSpread = std::max(worstSpread, FarthestFromLeader());
    }
    worstGap = std::min(worstGap, ClosestPair());
  }
  EXPECT_FLOAT_EQ(leader().maximumMovementSpeed, 2.8f) << "a crowd this big slows its leader the most";
  EXPECT_LT(worstSpread, 4.5f) << "nobody is left behind on a corner";
  EXPECT_GT(worstGap, 0.3f) << "humans never stand inside one another";
  for (engine::GameObject* human : FollowerObjects(*team_))
    EXPECT_NEAR(human->transform().position().y, 0, 1e-3f) << "followers keep to the floor";
}

TEST_F(CrowdPhysicsTest, TheCrowdComesToRestWhenItsLeaderStops) {
  Stick(0, 1);
  Steps(100);
  LetGo();
  // The leader has run for 100 steps, 2 seconds; the crowd then has 150 steps, 3 seconds, to close
  // up and stop.
  Steps(150);
  EXPECT_LT(FastestFollower(), 0.05f) << "a settled crowd does not jitter";
  EXPECT_LT(FarthestFromLeader(), 2.5f);
}

}  // namespace
}  // namespace game
