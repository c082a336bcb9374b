/*
 * Checks how the progress bar turns a runner's z into a marker position, first on a small
 * hand-built stage and then in the match scene. The bar takes its range from the first and last
 * floor, and a frame moves the markers to match their runners. The hand-built fixture wires
 * floors, runners and markers before its own first frame, as whether a marker is hidden depends on
 * its runner's state at the start. The scene test loads a level, counts the visible markers and
 * follows the active teams' leaders to theirs.
 */
#include "presentation/score_slider.h"

#include "characters/leader.h"
#include "match/match_fixture.h"
#include "match/settings.h"
#include "match/shipped_match_fixture.h"
#include "match/stored_level.h"
#include "platform/ui/image.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {
namespace {

// The stage: a first floor at z 0 and a last floor at z 40, so the bar runs from z -10
// to z 40.
constexpr float kFirstFloorZ = 0;
constexpr float kLastFloorZ = 40;

class ScoreSliderTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    BuildMatchInto({}, [this](LevelManager& match) {
      // A floor list that is only read: its own set-up (cutting, lining up) is not run.
      engine::GameObject& stage = world().CreateObject("Stage");
      // Has to come before the floor list is added, so that the component starts out on an
      // inactive object.
      stage.SetActive(false);
      auto* floors = stage.AddComponent<FloorManager>();
      for (float z : {kFirstFloorZ, 20.0f, kLastFloorZ}) {
        engine::GameObject& floor = world().CreateObject("Floor");
        floor.transform().SetPosition({0, 0, z});
        floors->floors.push_back(floor.AddComponent<Floor>());
      }
      match.floorManager = floors;

      engine::GameObject& bar = world().CreateObject("Bar");
      bar.AddComponent<engine::RectLayout>()->sizeDelta = {ScoreSlider::kBarLength, 6};
      slider_ = bar.AddComponent<ScoreSlider>();
      for (int i = 0; i < 3; ++i) {
        runners_[i] = &world().CreateObject("Runner" + std::to_string(i)).transform();
        markers_[i] = world().CreateObject("Marker" + std::to_string(i), &bar.transform()).AddComponent<engine::RectLayout>();
      }
      // Runner 2 is out before the fixture's frame runs, which is the state the hidden marker test
      // starts from.
      runners_[2]->gameObject().SetActive(false);
      slider_->player1 = runners_[0];
      slider_->player2 = runners_[1];
      slider_->player3 = runners_[2];
      slider_->player1Indicatior = markers_[0];
      slider_->player2Indicatior = markers_[1];
      slider_->player3Indicatior = markers_[2];
    });
    Frame();
  }
  // The marker's centre, in layout units from the bar's left edge.
  float MarkerAt(int i) const { return markers_[i]->offsetMin().x + slider_->width / 2; }

  ScoreSlider* slider_ = nullptr;
  engine::Transform* runners_[3] = {};
  engine::RectLayout* markers_[3] = {};
};

TEST_F(ScoreSliderTest, AMarkerSitsAsFarAlongTheBarAsItsRunnerIsAlongTheStage) {
  // The bar begins before the first floor: 0 less a lead of 10 gives -10, so the range up to 40 is
  // 50 units long.
  EXPECT_FLOAT_EQ(slider_->firstFloorZPos, kFirstFloorZ - ScoreSlider::kStartBeforeFirstFloor);
  EXPECT_FLOAT_EQ(slider_->lastFloorZPos, kLastFloorZ);
  struct Case {
    float z;
    float along;
  };
  // Inside the range the expected value is (z + 10) / 50 * 150, so z 15 gives 75. Outside it the
  // marker is held at an end: -25 gives 0, and 60 gives 150 where the formula alone would give
  // 210.
  const Case cases[] = {
      {kFirstFloorZ, 30},  // on the first floor: 10 of 50 units in, not at the start
      {-10, 0},  {-25, 0}, {15, 75}, {kLastFloorZ, 150}, {60, 150},
  };
  for (const Case& c : cases) {
    // The sideways and upward offset of runner 0 must make no difference: runner 1 has none and is
    // expected at the same spot.
    runners_[0]->SetPosition({3, 1, c.z});
    runners_[1]->SetPosition({0, 0, c.z});
    Frame();
    EXPECT_NEAR(MarkerAt(0), c.along, 1e-3f) << c.z;
    EXPECT_NEAR(MarkerAt(1), c.along, 1e-3f) << c.z;
    EXPECT_FLOAT_EQ(markers_[0]->rectSize().x, slider_->width);
  }
}

TEST_F(ScoreSliderTest, ARunnerOutAtTheStartKeepsItsMarkerHiddenEvenWhenItComesIn) {
  EXPECT_FALSE(markers_[2]->gameObject().activeSelf());
  EXPECT_TRUE(markers_[1]->gameObject().activeSelf());
  runners_[2]->gameObject().SetActive(true);
  runners_[2]->SetPosition({0, 0, 15});
  Frame();
  EXPECT_NEAR(MarkerAt(2), 75, 1e-3f) << "it moves";
  EXPECT_FALSE(markers_[2]->gameObject().activeSelf()) << "but stays hidden";
}

// A level and the number of teams it puts into play, the player's own included.
struct ShippedBarCase {
  const char* name;
  int level;
  int teamsInPlay;
};

class ShippedProgressBarTest : public ShippedMatchTest, public ::testing::WithParamInterface<ShippedBarCase> {};

// The match scene as shipped: every team in play has its marker, in its colour, following
// its leader; the markers of the teams the level leaves out stay hidden.
TEST_P(ShippedProgressBarTest, EveryTeamInPlayHasItsMarkerInItsColourFollowingItsLeader) {
  const ShippedBarCase& c = GetParam();
  // The level has to be stored before the scenes load, as it decides how many teams take part.
  engine::StoredSettings::SetInt(kLevelKey, c.level);
  ASSERT_EQ(world().LoadSceneNow(0), std::nullopt);
  Frame();
  ASSERT_EQ(world().LoadSceneNow(GameManager::kGameScene), std::nullopt);
  Frame();
  Frame();
  const LevelManager* match = LevelManager::Find();
  ASSERT_NE(match, nullptr);
  const std::vector<ScoreSlider*> bars = world().FindObjectsOfType<ScoreSlider>();
  ASSERT_EQ(bars.size(), 1u);
  const ScoreSlider& bar = *bars[0];
  // Pairs each runner slot with its marker, so that a team's marker can be found later from its
  // leader's transform.
  const std::pair<engine::Transform*, engine::RectLayout*> runners[] = {
      {bar.player1.Get(), bar.player1Indicatior.Get()},
      {bar.player2.Get(), bar.player2Indicatior.Get()},
      {bar.player3.Get(), bar.player3Indicatior.Get()},
      {bar.player4.Get(), bar.player4Indicatior.Get()},
  };
  int shown = 0;
  for (const auto& [runner, marker] : runners) {
    ASSERT_NE(marker, nullptr);
    if (marker->gameObject().activeSelf()) ++shown;
  }
  EXPECT_EQ(shown, c.teamsInPlay);

  // z grows by 8 for each active team, so with four teams the leaders move on by 8, 16, 24 and 32.
  // Different distances show that a marker follows its own leader and not a shared value.
  float z = 0;
  for (const auto& team : match->teams) {
    if (!team->gameObject().activeInHierarchy()) continue;
    z += 8;
    team->leader->transform().SetPosition(team->leader->transform().position() + engine::Vector3{0, 0, z});
  }
  Frame();
  for (const auto& team : match->teams) {
    if (!team->gameObject().activeInHierarchy()) continue;
    const engine::Transform& leader = team->leader->transform();
    const engine::RectLayout* marker = nullptr;
    // Compares the address of the leader's transform and not the slot number, so the test does not
    // depend on which slot a team was given.
    for (const auto& [runner, its] : runners)
      if (runner == &leader) marker = its;
    ASSERT_NE(marker, nullptr) << "team " << team->id << " has no marker";
    EXPECT_TRUE(marker->gameObject().activeSelf()) << "team " << team->id;
    EXPECT_EQ(marker->GetComponent<engine::Image>()->color, Settings::s->teamColors[team->id]) << "team " << team->id;
    // The left edge plus half the width is the marker's centre, which is what CalculateCompletion
    // gives for the leader's z.
    EXPECT_NEAR(marker->offsetMin().x + bar.width / 2, bar.CalculateCompletion(leader.position().z), 1e-3f)
        << "team " << team->id;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedProgressBarTest,
                         ::testing::Values(ShippedBarCase{"PlayerAlone", 1, 1}, ShippedBarCase{"OneRival", 2, 2},
                                           ShippedBarCase{"EveryTeam", 3, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
