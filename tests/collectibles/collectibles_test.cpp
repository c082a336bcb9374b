// Free humans: their worth and colours, and how a floor spawns, tops up and frees them.
#include <map>

#include "characters/crowd_fixture.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/tween/tweens.h"

namespace game {
namespace {

// Builds a raised or level first floor with a chosen number of spawn points and lets the tests
// read its live free humans. FirstFloor has to run before Live, which goes through manager_.
class CollectiblesTest : public CrowdTest {
 protected:
  // A first floor at height y with `points` spawn points, and `teams` teams in the match.
  CollectibleManager& FirstFloor(int level, int points, float y = 0, int teams = 4) {
    SetLevel(level);
    BuildHub();
    SoundManager::Instance()->generate = Clip("generate");
    // The batch stays open until the method returns, so the stage, its spawn points and the teams
    // are all set up inside it.
    engine::World::LifecycleBatch batch(world());
    FloorManager& stage = BuildStage({FloorPlan{0, y, {}}, FloorPlan{1, y + 4}});
    // The floor's own handle may still be empty at this point; the manager is then looked up among
    // the floor's children.
    manager_ = stage.floors[0]->collectibleManager.Get();
    if (!manager_) manager_ = stage.floors[0]->GetComponentInChildren<CollectibleManager>();
    engine::GameObject& holder = world().CreateObject("SpawnPoints", &manager_->transform());
    for (int i = 0; i < points; ++i)
      world().CreateObject("Spawn", &holder.transform()).transform().SetPosition({2.0f * i, 0, 5});
    manager_->spawnPositionsHolder = &holder.transform();
    for (int id = 0; id < teams; ++id) {
      // These teams are bare components with an id and no leader, enough for a floor that only
      // needs to know which teams are in the match.
      auto* team = world().CreateObject("Team" + std::to_string(id)).AddComponent<Team>();
      team->id = id;
      Match().teams.emplace_back(team);
    }
    return *manager_;
  }
  // Skips handles whose object is gone. The result is a fresh list, so a caller may destroy humans
  // while looping over it, but its pointers must not be kept past that.
  std::vector<Collectible*> Live() const {
    std::vector<Collectible*> live;
    for (const auto& c : manager_->liveCollectibles())
      if (c) live.push_back(c.Get());
    return live;
  }
  // Turns seconds into steps at 50 a second, rounded to the nearest: 2.6 s is 130 steps.
  static void Seconds(double seconds) { Frames(static_cast<int>(seconds * 50 + 0.5), kStep); }
  CollectibleManager* manager_ = nullptr;
};

// For one level, the teams registered on the first floor and the size of its opening batch.
struct BatchCase {
  int level;
  std::vector<int> teams;
  int count;
};
class OpeningBatchTest : public CollectiblesTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(OpeningBatchTest, TheFirstFloorOpensWithItsBatchFromASecondAndAHalfThenTopsUpOneEveryTwoSeconds) {
  // Two and a half frames at 50 a second.
  constexpr double kFrameSlack = 0.05;
  CollectibleManager& manager = FirstFloor(GetParam().level, 20);
  // Holds the time at which each human was first seen. The inner loop adds one entry per new
  // human, so two that appear in the same frame get the same time.
  std::vector<double> appeared;
  for (double t = 0; t < 7; t += kStep) {
    Frame(kStep);
    while (Live().size() > appeared.size()) appeared.push_back(engine::Time::time());
  }
  EXPECT_EQ(manager.initializedTeams, GetParam().teams);
  ASSERT_FALSE(appeared.empty());
  EXPECT_NEAR(appeared.front(), 1.5, kFrameSlack) << "the batch starts 1.5 s after the floor";
  // The top-up counts from the start of the opening batch, so its first falls at 2 s, inside
  // the batch; then one every 2 s.
  const auto byEnd = [&](double t) { return std::count_if(appeared.begin(), appeared.end(), [t](double a) { return a <= t; }); };
  // In level 1 this is 3 + 1 = 4 humans.
  EXPECT_EQ(byEnd(2.6), GetParam().count + 1) << "the whole batch within about a second, and the top-up at 2 s";
  // Skips the batch and the top-up at 2 s. The loop stops at 7 s, so the top-ups at 4 s and 6 s
  // are left and the one due at 8 s is not reached.
  const std::vector<double> later(appeared.begin() + GetParam().count + 1, appeared.end());
  ASSERT_EQ(later.size(), 2u) << "one top-up every 2 s";
  // Each top-up waits for the first frame past the interval, so each may come a frame late.
  EXPECT_NEAR(later[0], 4, 2 * kFrameSlack);
  EXPECT_NEAR(later[1] - later[0], 2, kFrameSlack);
}

INSTANTIATE_TEST_SUITE_P(Levels, OpeningBatchTest,
                         ::testing::Values(BatchCase{1, {0}, 3}, BatchCase{2, {0, 1}, 5},
                                           BatchCase{3, {0, 1, 2, 3}, 8}));

TEST_F(CollectiblesTest, ABatchOfThreeSoundsOnTheFirstAndThirdAndFewerPointsSpawnFewer) {
  FirstFloor(1, 2);
  Seconds(3);
  EXPECT_EQ(Live().size(), 2u) << "only as many as there are points";
  EXPECT_EQ(manager_->freeSpawnPointCount(), 0);
  // A full batch of three would sound on its first and third human. With two points there is no
  // third, so the clip is heard once.
  std::vector<std::string> sounds = SoundsPlayed();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "generate"), 1) << "the batch ended early, at its second";
}

// The spawn points are set at y 0 while the floor lies at 8.4, so the height has to come from the
// floor and not from the point.
TEST_F(CollectiblesTest, FreeHumansStandOnTheirFloorNotAtWorldHeightZero) {
  FirstFloor(1, 5, 8.4f);
  Seconds(3);
  ASSERT_FALSE(Live().empty());
  for (const Collectible* c : Live()) EXPECT_NEAR(c->transform().position().y, 8.4f, 1e-3f);
}

TEST_F(CollectiblesTest, TheFloorTopsUpOneEveryIntervalWhileATeamIsRegisteredAndFreesTakenPoints) {
  CollectibleManager& manager = FirstFloor(1, 10);
  // The interval counts from the start of the opening batch: one top-up falls at 2 s.
  Seconds(2.6);
  // The batch of three plus the top-up at 2 s. The next two waits end at 4.6 s and 6.6 s, each
  // taking in one more top-up, at 4 s and at 6 s.
  ASSERT_EQ(Live().size(), 4u);
  const std::vector<std::string> before = SoundsPlayed();
  Seconds(2);
  EXPECT_EQ(Live().size(), 5u);
  Seconds(2);
  EXPECT_EQ(Live().size(), 6u);
  EXPECT_EQ(SoundsPlayed().size(), before.size()) << "a top-up makes no sound";

  Collectible& taken = *Live()[0];
  engine::Transform* point = taken.spawnPosition.Get();
  ASSERT_NE(point, nullptr);
  const int free = manager.freeSpawnPointCount();
  taken.Destroy();
  EXPECT_EQ(manager.freeSpawnPointCount(), free + 1);
  // The object outlives the first call, so a second one can happen. It must not list the point
  // again, or two humans could be given the same place.
  taken.Destroy();
  EXPECT_EQ(manager.freeSpawnPointCount(), free + 1) << "a point is listed once";

  manager.RemoveTeam(0);
  const size_t now = Live().size();
  // Six seconds would have brought about three top-ups with a team registered.
  Seconds(6);
  EXPECT_EQ(Live().size(), now) << "nobody registered: no top-up";
}

TEST_F(CollectiblesTest, ATeamArrivingTwiceOnAnUpperFloorOpensItOnce) {
  SetLevel(3);
  BuildHub();
  FloorManager& stage = BuildStage({FloorPlan{0}, FloorPlan{1}, FloorPlan{2}});
  CollectibleManager& upper = *stage.floors[1]->GetComponentInChildren<CollectibleManager>();
  Frame(kStep);
  EXPECT_FALSE(upper.isInitialized()) << "an upper floor waits for a team";
  upper.InitializeForTeam(2);
  // The repeated arrival must not enter the team a second time, so the list stays at one entry.
  upper.InitializeForTeam(2);
  EXPECT_EQ(upper.initializedTeams, std::vector<int>{2});
}

TEST_F(CollectiblesTest, ColourCodingServesTeamsHoldingTheFewestAndABotGetsOnlyItsColour) {
  CollectibleManager& manager = FirstFloor(3, 20);
  Seconds(3);
  std::map<int, int> perTeam;
  // Nine humans, the batch of eight and one top-up, are shared by four teams. A team without any
  // reads as 0 from the map and fails the check below.
  for (const Collectible* c : Live()) ++perTeam[c->teamID];
  for (int team = 0; team < 4; ++team) EXPECT_GE(perTeam[team], 1) << "every team is served, team " << team;
  for (const Collectible* c : Live()) {
    const engine::Color colour = c->GetComponentInChildren<engine::SkinnedMeshRenderer>()->drawnMaterial()->color();
    EXPECT_EQ(colour, tuning().teamColors[c->teamID]);
  }
  for (Collectible* c : Live())
    if (c->teamID == 2) c->Destroy();
  // Other colours are still on the floor, so null here means that a bot gets nothing rather than
  // another team's human.
  EXPECT_EQ(manager.GetRandomCollectible(2), nullptr);
  Collectible* pick = manager.GetRandomCollectible(1);
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->teamID, 1);
}

TEST_F(CollectiblesTest, ATeamHoldingMoreThanOneIsServedAfterTeamsHoldingLess) {
  CollectibleManager& manager = FirstFloor(2, 20);
  Seconds(3);
  // Relabelling gives team 1 every human, and destroying them all then leaves both teams with
  // none. The rounds below start from that even state.
  for (Collectible* c : Live()) c->teamID = 1;
  ASSERT_GE(manager.GetCollectibleCountForTeam(1), 2);
  for (Collectible* c : Live()) c->Destroy();
  Frame(kStep);
  for (int round = 0; round < 4; ++round) {
    const size_t before = Live().size();
    // Slightly more than one interval, so each round takes in at least one top-up. Serving the
    // team with the fewest first, four of them must reach both teams.
    Seconds(CollectibleManager::kTopUpInterval + 0.05);
    ASSERT_GT(Live().size(), before);
  }
  EXPECT_GE(manager.GetCollectibleCountForTeam(0), 1);
  EXPECT_GE(manager.GetCollectibleCountForTeam(1), 1);
}

TEST_F(CollectiblesTest, WithOneTeamRegisteredEveryFreeHumanIsThatTeams) {
  FirstFloor(1, 20);
  Seconds(7);
  // By 7 s there are the batch of three and the top-ups at 2, 4 and 6 s, six in all.
  ASSERT_GE(Live().size(), 6u);
  for (const Collectible* c : Live()) EXPECT_EQ(c->teamID, 0);
}

TEST_F(CollectiblesTest, WithColourCodingOffAFreeHumanKeepsItsTemplateTeamAndAnyBotMayPickIt) {
  tuning().colorCodedCollectibles = false;
  CollectibleManager& manager = FirstFloor(3, 20);
  Seconds(3);
  ASSERT_EQ(Live().size(), 9u) << "the batch of eight and the top-up at 2 s";
  for (const Collectible* c : Live()) EXPECT_EQ(c->teamID, 0);
  // Every human carries team 0, yet team 3 is given one: without colour coding the team on a human
  // does not limit who may pick it.
  EXPECT_NE(manager.GetRandomCollectible(3), nullptr);
}

TEST_F(CollectiblesTest, AFreeHumanOnAFloorWithNoTeamRemovesItselfAtOnce) {
  CollectibleManager& manager = FirstFloor(1, 20);
  Frame(kStep);
  // The team leaves after a single frame, well before the batch is due at 1.5 s, so whatever
  // spawns finds no team registered.
  manager.RemoveTeam(0);
  Seconds(3);
  EXPECT_TRUE(Live().empty());
  EXPECT_EQ(manager.freeSpawnPointCount(), 20) << "its point is free again";
}

TEST_F(CollectiblesTest, TakingAFreeHumanInItsPopInStopsItsTweensAtOnce) {
  FirstFloor(1, 20);
  // Just past the batch's start at 1.5 s, when only the first human is out and still popping in.
  Seconds(1.55);
  ASSERT_EQ(Live().size(), 1u);
  Collectible& young = *Live()[0];
  young.Destroy();
  // KillAll reports how many tweens it stopped, so 0 means that Destroy had already ended them.
  EXPECT_EQ(engine::Tweens::KillAll(young.transform()), 0) << "none left running on it";
}

TEST_F(CollectiblesTest, WorthIsOneToSixAndALittleUnderHalfReadPlusOne) {
  // A multiple of 21, the sum of the weights, which makes the expected counts whole: 10000 ones,
  // 6000 twos and 1000 sixes. The margins are over four standard deviations (about 72, 65 and 31),
  // so chance alone will rarely fail the test.
  constexpr int kDraws = 21000;
  std::map<int, int> seen;
  // The map is ordered by worth, so its first and last keys are the smallest and largest worth
  // drawn.
  for (int i = 0; i < kDraws; ++i) ++seen[Collectible::Choose(1, 1, Collectible::WorthTable())];
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 6);
  EXPECT_NEAR(seen[1], kDraws * 10 / 21, 300);
  EXPECT_NEAR(seen[2], kDraws * 6 / 21, 300);
  EXPECT_NEAR(seen[6], kDraws / 21, 150);
  FirstFloor(1, 20);
  Seconds(3);
  for (const Collectible* c : Live()) {
    const auto* label = c->GetComponentInChildren<engine::TextMesh>();
    EXPECT_EQ(label->text, "+" + std::to_string(c->multiplier));
  }
}

}  // namespace
}  // namespace game
