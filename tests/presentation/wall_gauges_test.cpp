/*
 * Checks the gauges that stand at the player's walls: a see-through ghost of the full height and a
 * count against the capacity. SetUp builds two floors with one tower each and puts the leader on
 * the first. Tests change the plain state, such as the humans in a tower, the leader's floor or
 * the match state, and run a frame, after which the gauges must have followed. The helpers find
 * counts and ghosts by their place in the world, since the gauges create them themselves.
 */
#include "presentation/wall_gauges.h"

#include "../match/match_fixture.h"
#include "characters/leader.h"
#include "characters/model_controller.h"
#include "characters/team.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/keep_clear.h"
#include "platform/ui/rect_layout.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"
#include "stage/tower.h"
#include "stage/wall_segment.h"

namespace game {
namespace {

constexpr double kGaugeFrame = 1.0 / 60;
constexpr int kCapacity = 3;

// Two floors, each with the player's tower of three segments; the player's leader on
// the first floor.
class WallGaugesTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    // Switched off again in TearDown, so that later tests do not draw.
    world().SetDrawsFrames(true);
    // One colour is enough, as the match has a single team.
    tuning_.teamColors = {engine::Color{0.2f, 0.5f, 1, 1}};
    Settings::s = &tuning_;
    engine::StoredSettings::SetInt("levelCount", 3);
    BuildMatchInto({}, [this](LevelManager& match) {
      engine::GameObject& stage = world().CreateObject("Stage");
      stage.SetActive(false);
      auto* floors = stage.AddComponent<FloorManager>();
      for (int f = 0; f < 2; ++f) {
        engine::GameObject& floorObject = world().CreateObject("Floor" + std::to_string(f));
        // Floor 1 stands at height 4 and z 30. The gap in z is what CountOf and GhostOf tell the
        // floors apart by.
        floorObject.transform().SetPosition({0, 4.0f * static_cast<float>(f), 30.0f * static_cast<float>(f)});
        Floor* floor = floorObject.AddComponent<Floor>();
        floors->floors.emplace_back(floor);
        floors_[f] = floor;
        engine::GameObject& towerObject = world().CreateObject("Tower", &floorObject.transform());
        Tower* tower = towerObject.AddComponent<Tower>();
        tower->capacity = kCapacity;
        tower->bottomFloor = floor;
        for (int i = 0; i < kCapacity; ++i) {
          engine::GameObject& segment = world().CreateObject("Segment", &towerObject.transform());
          // The segment centres come out at 0.21, 0.63 and 1.05 above the tower's foot.
          segment.transform().SetLocalPosition({0, 0.21f + 0.42f * static_cast<float>(i), 0});
          tower->walls.emplace_back(segment.AddComponent<WallSegment>());
        }
        floor->towers.emplace_back(tower);
        towers_[f] = tower;
      }
      match.floorManager = floors;
      engine::GameObject& teamObject = world().CreateObject("Team0");
      Team* team = teamObject.AddComponent<Team>();
      team->leader = world().CreateObject("Leader", &teamObject.transform()).AddComponent<Leader>();
      match.teams.emplace_back(team);
      match.playerTeam = team;
      leader_ = team->leader.Get();
      world().CreateObject("WallGauges").AddComponent<WallGauges>();
    });
    // Set before the first frame, so the gauges already know which floor is the player's when they
    // first update.
    leader_->floor = floors_[0];
    Frame(kGaugeFrame);
  }
  void TearDown() override {
    engine::StoredSettings::DeleteKey("levelCount");
    world().SetDrawsFrames(false);
    MatchTest::TearDown();
  }

  // These collect every text mesh and mesh renderer in the world, hidden ones included. They stand
  // for the gauges only while the scene holds no others, so a test that adds one near a wall could
  // get it back from CountOf or GhostOf.
  std::vector<engine::TextMesh*> Counts() const { return world().FindObjectsOfType<engine::TextMesh>(true); }
  std::vector<engine::MeshRenderer*> Ghosts() const { return world().FindObjectsOfType<engine::MeshRenderer>(true); }
  engine::TextMesh* CountOf(int floor) const {
    for (engine::TextMesh* count : Counts())
      if (std::abs(count->transform().position().z - 30.0f * static_cast<float>(floor)) < 2) return count;
    return nullptr;
  }
  engine::MeshRenderer* GhostOf(int floor) const {
    for (engine::MeshRenderer* ghost : Ghosts())
      if (std::abs(ghost->transform().position().z - 30.0f * static_cast<float>(floor)) < 2) return ghost;
    return nullptr;
  }
  // Adds to the humans already there: 2 and then 1 make 3, the full capacity. The frame at the end
  // lets the gauges catch up.
  void Stack(int floor, int humans) {
    for (int i = 0; i < humans; ++i)
      towers_[floor]->humans.emplace_back(world().CreateObject("Human").AddComponent<ModelController>());
    Frame(kGaugeFrame);
  }

  GameSettings tuning_;
  Floor* floors_[2] = {};
  Tower* towers_[2] = {};
  Leader* leader_ = nullptr;
};

TEST_F(WallGaugesTest, AnEmptyWallIsAGhostOfItsWholeHeightWithItsCountAgainstItsCapacity) {
  ASSERT_NE(GhostOf(0), nullptr);
  ASSERT_NE(CountOf(0), nullptr);
  EXPECT_TRUE(GhostOf(0)->enabled());
  EXPECT_EQ(CountOf(0)->text, "0/3");
  // From the bottom segment's foot to the top one's head.
  EXPECT_NEAR(GhostOf(0)->transform().localScale().y, 0.42f * (kCapacity - 1) + 0.4f, 1e-4f);
  // The middle of the wall. The three segments reach from 0.01 to 1.25, a height of 1.24, and
  // halfway between lies 0.63.
  EXPECT_NEAR(GhostOf(0)->transform().position().y, 0.21f + 0.42f, 1e-4f);
  EXPECT_LT(GhostOf(0)->drawnMaterial()->color().a, 1) << "a ghost is see-through";
}

TEST_F(WallGaugesTest, TheCountFollowsTheWallAndBothGoOnceItIsFull) {
  Stack(0, 2);
  EXPECT_EQ(CountOf(0)->text, "2/3");
  EXPECT_TRUE(CountOf(0)->enabled());
  Stack(0, 1);
  // Full means 3 of 3 here, and both are switched off rather than left showing "3/3".
  EXPECT_FALSE(CountOf(0)->enabled());
  EXPECT_FALSE(GhostOf(0)->enabled());
}

TEST_F(WallGaugesTest, CountsShowOnThePlayersFloorOnlyAndNothingAfterTheMatch) {
  EXPECT_TRUE(CountOf(0)->enabled());
  EXPECT_FALSE(CountOf(1)->enabled()) << "the floor ahead shows no count yet";
  EXPECT_TRUE(GhostOf(1)->enabled()) << "but its empty wall stands as a ghost";
  // Nothing but the leader's floor changes, so the counts must be chosen from it again on a later
  // frame.
  leader_->floor = floors_[1];
  Frame(kGaugeFrame);
  EXPECT_FALSE(CountOf(0)->enabled());
  EXPECT_TRUE(CountOf(1)->enabled());
  // Set directly, without a win or loss, so the gauges have to go by the state alone.
  Match().state = MatchState::LevelState::Ended;
  Frame(kGaugeFrame);
  EXPECT_FALSE(CountOf(1)->enabled());
  EXPECT_FALSE(GhostOf(1)->enabled());
}

// A wall at the screen's edge had its count under the vibration switch: a count keeps off
// the interface marked to keep clear, and is back in front of its wall once that goes.
TEST_F(WallGaugesTest, ACountUnderTheKeptInterfaceMovesOffItAndComesBackWhenItGoes) {
  engine::GameObject& cameraObject = world().CreateObject("Main Camera");
  cameraObject.transform().SetPosition({0, 0.6f, -8});
  const auto* camera = cameraObject.AddComponent<engine::Camera>();
  // Runs a frame with the camera in place before the home position is read, so later differences
  // come from the switch and not from the camera's arrival.
  Frame(kGaugeFrame);
  ASSERT_NE(CountOf(0), nullptr);
  const engine::Vector3 home = CountOf(0)->transform().position();
  const engine::Vector3 onScreen = camera->WorldToScreenPoint(home);

  engine::GameObject& canvas = world().CreateObject("Canvas");
  // A reference resolution equal to the screen makes one canvas unit one pixel, so the projected
  // point can serve as a canvas position.
  canvas.AddComponent<engine::Canvas>()->referenceResolution = {static_cast<float>(engine::Screen::width()),
                                                               static_cast<float>(engine::Screen::height())};
  engine::GameObject& switchObject = world().CreateObject("Switch", &canvas.transform());
  auto* rect = switchObject.AddComponent<engine::RectLayout>();
  // Both anchors sit in the lower left corner, the origin the projected point is measured from as
  // well.
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->anchoredPosition = {onScreen.x, onScreen.y};
  rect->sizeDelta = {300, 300};
  const auto* kept = switchObject.AddComponent<engine::KeepClear>();
  Frame(kGaugeFrame);
  const engine::Vector3 moved = camera->WorldToScreenPoint(CountOf(0)->transform().position());
  // The kept rectangle counts y from the top and the projected point from the bottom, so y is
  // flipped: on a screen 720 high, 200 becomes 520.
  EXPECT_FALSE(kept->screenRect().Contains(moved.x, static_cast<float>(engine::Screen::height()) - moved.y))
      << "the count stayed under the kept element at " << moved.x << ", " << moved.y;

  // Hidden but not destroyed, so an inactive element must stop pushing the count away.
  switchObject.SetActive(false);
  Frame(kGaugeFrame);
  EXPECT_FLOAT_EQ(CountOf(0)->transform().position().x, home.x);
  EXPECT_FLOAT_EQ(CountOf(0)->transform().position().y, home.y);
}

}  // namespace
}  // namespace game
