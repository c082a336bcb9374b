/*
 * Drives the tutorial line through small matches and checks when it shows and which of its two
 * routes is stored as learnt. Build stores a level, puts the line's object into a new match and
 * runs one frame, so flags a case starts with must be written before it. Route cases then raise
 * events in order and read the result at once, without another frame; start cases look only at the
 * state after that first frame.
 */
#include "presentation/tutorial_line.h"

#include "../match/match_fixture.h"
#include "match/match_events.h"
#include "platform/services/prefs/stored_settings.h"

namespace game {
namespace {

constexpr double kLineFrame = 1.0 / 60;

class TutorialLineTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    Forget();
  }
  void TearDown() override {
    Forget();
    MatchTest::TearDown();
  }
  // Run before and after each test, because the stored settings are not part of the world: a
  // leftover flag would hide the line in the next test.
  static void Forget() {
    for (const char* key : {TutorialLine::kLearntTowerKey, TutorialLine::kLearntBridgeKey, "levelCount"})
      engine::StoredSettings::DeleteKey(key);
  }
  void Build(int level) {
    engine::StoredSettings::SetInt("levelCount", level);
    // The line is assigned inside the build callback, so the component already has it when the
    // first frame runs.
    BuildMatchInto({}, [this](LevelManager&) {
      line_ = &world().CreateObject("TutorialPopup");
      world().CreateObject("Tutorial").AddComponent<TutorialLine>()->line = line_;
    });
    Frame(kLineFrame);
  }
  // A missing key reads as 0, which counts as not learnt.
  static bool Learnt(const char* key) { return engine::StoredSettings::GetInt(key, 0) != 0; }

  engine::GameObject* line_ = nullptr;
};

using K = MatchEventKind;
struct RouteStep {
  K kind;
  // Team 0 is the player's; the rival case uses 1 and 2.
  int team;
};
struct RouteCase {
  const char* name;
  std::vector<RouteStep> steps;
  bool tower, bridge;
};

class TutorialLineRouteTest : public TutorialLineTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(TutorialLineRouteTest, EachRouteIsLearntByReachingAFloorThatWayAndTheLineGoesOnceBothAre) {
  const RouteCase& c = GetParam();
  Build(2);
  // Without this, the last check of the "Both" case would also pass for a line that never showed.
  ASSERT_TRUE(line_->activeSelf());
  for (const RouteStep& step : c.steps) RaiseMatchEvent(step.kind, step.team);
  EXPECT_EQ(Learnt(TutorialLine::kLearntTowerKey), c.tower);
  EXPECT_EQ(Learnt(TutorialLine::kLearntBridgeKey), c.bridge);
  EXPECT_EQ(line_->activeSelf(), !(c.tower && c.bridge)) << "the line goes as soon as it has taught both";
}

// Order decides the bridge cases. Opened then floor reached teaches the bridge, but opened, climb
// top, floor reached teaches only the tower: the climb cancels the open bridge. In "Both" the
// bridge opens after the climb, so the floor reached counts for it.
INSTANTIATE_TEST_SUITE_P(
    Routes, TutorialLineRouteTest,
    ::testing::Values(
        RouteCase{"OverTheWall", {{K::ClimbStarted, 0}, {K::ClimbTopReached, 0}}, true, false},
        RouteCase{"OverTheBridge", {{K::BridgeOpened, 0}, {K::FloorReached, 0}}, false, true},
        RouteCase{"ANewFloorAfterAClimbIsNoBridgeCrossing", {{K::ClimbTopReached, 0}, {K::FloorReached, 0}}, true, false},
        RouteCase{"AnOpenBridgeLeftForTheWall",
                  {{K::BridgeOpened, 0}, {K::ClimbTopReached, 0}, {K::FloorReached, 0}}, true, false},
        RouteCase{"ARivalsRoutesTeachNothing", {{K::ClimbTopReached, 1}, {K::BridgeOpened, 2}, {K::FloorReached, 2}},
                  false, false},
        RouteCase{"Both", {{K::ClimbTopReached, 0}, {K::BridgeOpened, 0}, {K::FloorReached, 0}}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
  const char* name;
  int level;
  bool towerLearnt, bridgeLearnt;
  bool shown;
};

class TutorialLineStartTest : public TutorialLineTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TutorialLineStartTest, TheLineIsNotShownOnceLearntNorPastTheFirstLevels) {
  const StartCase& c = GetParam();
  if (c.towerLearnt) engine::StoredSettings::SetInt(TutorialLine::kLearntTowerKey, 1);
  if (c.bridgeLearnt) engine::StoredSettings::SetInt(TutorialLine::kLearntBridgeKey, 1);
  Build(c.level);
  EXPECT_EQ(line_->activeSelf(), c.shown);
}

// One learnt route is not enough to hide the line, as level 3 shows. Level 12 hides it with
// nothing learnt, so the limit lies somewhere between those two and is not pinned down here.
INSTANTIATE_TEST_SUITE_P(Starts, TutorialLineStartTest,
                         ::testing::Values(StartCase{"FirstMatch", 1, false, false, true},
                                           StartCase{"OneRouteLearnt", 3, true, false, true},
                                           StartCase{"BothLearnt", 2, true, true, false},
                                           StartCase{"Level12", 12, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
