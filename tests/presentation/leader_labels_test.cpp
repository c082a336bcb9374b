/*
 * Builds small matches and checks the text that floats over each leader: the crowd count, a
 * rival's name tag and the minus shown when humans leave. The tests change teams, followers or the
 * camera, run a frame, then look labels up by name and team id, such as CrowdCount1. Placement is
 * compared in screen pixels where labels must keep off the interface or cover a free human's
 * worth. The last tests cover the team shapes that can stand before these texts, and the button
 * that switches them.
 */
#include "presentation/leader_labels.h"

#include <algorithm>
#include <cmath>

#include "../match/match_fixture.h"
#include "characters/follower.h"
#include "characters/leader.h"
#include "characters/team.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_manager.h"
#include "match/rival_identity.h"
#include "platform/data/assets.h"
#include "platform/data/project_settings.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/transform.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/keep_clear.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "presentation/team_shapes.h"
#include "presentation/team_shapes_button.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {
namespace {

constexpr double kLabelFrame = 1.0 / 60;

// The player's team and two rivals, each with a leader; rival 2 does not race.
class LeaderLabelsTest : public MatchTest {
 protected:
  // The stored values go in before the game manager is first asked for, and the rival's name after
  // the frame that loads its scene. Drawing is on because most tests check where labels stand, and
  // they are placed only on drawn frames.
  void SetUp() override {
    MatchTest::SetUp();
    world().SetDrawsFrames(true);
    engine::StoredSettings::DeleteKey(team_shapes::kSettingKey);
    // Every team races from level 3.
    engine::StoredSettings::SetInt("levelCount", 3);
    // The run's manager loads its first scene on creation: let that happen before the
    // match is built, as the search comes before the match.
    GameManager& run = GameManager::Instance();
    Frame(kLabelFrame);
    // Team 1 is given a known name here, which its tag must then show.
    run.KeepRival(1, RivalIdentity{"Kaito73", {}, 4});
  }
  // Stored settings outlive a single test, so both keys are removed; a leftover level or shape
  // choice would change the next test's labels.
  void TearDown() override {
    engine::StoredSettings::DeleteKey(team_shapes::kSettingKey);
    engine::StoredSettings::DeleteKey("levelCount");
    world().SetDrawsFrames(false);
    MatchTest::TearDown();
  }

  // Puts the leaders at x = 0, 4 and 8 so their labels start apart. Team 2 is switched off before
  // the labels component is added, so it counts as out of the race from the start. The frame at
  // the end lets the labels be made, and tests may look them up straight after.
  void Build() {
    BuildMatchInto({}, [this](LevelManager& match) {
      for (int id = 0; id < 3; ++id) {
        engine::GameObject& teamObject = world().CreateObject("Team" + std::to_string(id));
        Team* team = teamObject.AddComponent<Team>();
        team->id = id;
        engine::GameObject& leaderObject = world().CreateObject("Leader", &teamObject.transform());
        leaderObject.transform().SetPosition({4.0f * static_cast<float>(id), 0, 2});
        team->leader = leaderObject.AddComponent<Leader>();
        match.teams.emplace_back(team);
        teams_[id] = team;
      }
      match.playerTeam = teams_[0];
      teams_[2]->gameObject().SetActive(false);
      world().CreateObject("LeaderLabels").AddComponent<LeaderLabels>();
    });
    Frame(kLabelFrame);
  }

  // Gives null when no object of that name exists, which tests use to check that a label was never
  // made.
  engine::TextMesh* Label(const std::string& name) const {
    engine::GameObject* object = world().Find(name);
    return object ? object->GetComponent<engine::TextMesh>() : nullptr;
  }
  // Counts a label as shown only if it exists, is enabled and has text, so a test need not care
  // which of these ways is used to hide it.
  bool Shown(const std::string& name) const {
    engine::TextMesh* text = Label(name);
    return text && text->enabled() && !text->text.empty();
  }
  // Fills the team's list directly with bare followers, without playing through any pick-up.
  void GiveFollowers(int team, int count) {
    for (int i = 0; i < count; ++i)
      teams_[team]->followers.emplace_back(
          world().CreateObject("Follower", &teams_[team]->transform()).AddComponent<Follower>());
  }
  // Shortens the list from its end and leaves the follower objects in the world; the labels are
  // expected to go by the list. The team must have at least this many followers, or the range
  // would begin before the list does.
  void TakeFollowers(int team, int count) {
    auto& followers = teams_[team]->followers;
    followers.erase(followers.end() - count, followers.end());
  }

  Team* teams_[3] = {};
};

TEST_F(LeaderLabelsTest, EveryRacingLeaderCarriesItsCountAndEachRivalItsFoundName) {
  Build();
  ASSERT_NE(Label("CrowdCount0"), nullptr);
  ASSERT_NE(Label("CrowdCount1"), nullptr);
  EXPECT_EQ(Label("CrowdCount2"), nullptr) << "a team out of the race has no label";
  EXPECT_EQ(Label("CrowdCount0")->text, "0");
  EXPECT_GT(Label("CrowdCount0")->fontSize, Label("CrowdCount1")->fontSize) << "the player's count is the larger";
  EXPECT_EQ(Label("NameTag0"), nullptr) << "the player needs no name tag";
  ASSERT_NE(Label("NameTag1"), nullptr);
  EXPECT_EQ(Label("NameTag1")->text, "Kaito73");

  const engine::Vector3 leader = teams_[1]->leader->transform().position();
  const engine::Vector3 count = Label("CrowdCount1")->transform().position();
  const engine::Vector3 tag = Label("NameTag1")->transform().position();
  EXPECT_FLOAT_EQ(count.x, leader.x);
  EXPECT_GT(count.y, leader.y);
  // Compared with the count rather than the leader, so the two labels are known to be stacked in
  // the right order.
  EXPECT_GT(tag.y, count.y) << "the name sits over the count";
  for (const char* name : {"CrowdCount0", "CrowdCount1", "NameTag1"}) {
    EXPECT_TRUE(Label(name)->facesCamera) << name;
    EXPECT_TRUE(Label(name)->drawnOverScene) << name;
    EXPECT_GT(Label(name)->plateColor.a, 0) << name;
  }

  teams_[1]->leader->transform().SetPosition({9, 3, 30});
  Frame(kLabelFrame);
  EXPECT_FLOAT_EQ(Label("CrowdCount1")->transform().position().z, 30) << "the labels follow their leader";
}

TEST_F(LeaderLabelsTest, ARunThatDrawsNothingKeepsTheCountsAndPlacesThemOnTheFirstDrawnFrame) {
  // Switched off before the match is built, so the labels have never been placed when the first
  // drawn frame comes.
  world().SetDrawsFrames(false);
  Build();
  GiveFollowers(1, 3);
  teams_[1]->leader->transform().SetPosition({9, 3, 30});
  Frame(kLabelFrame);
  EXPECT_EQ(Label("CrowdCount1")->text, "3") << "the count is kept while nothing is drawn";
  EXPECT_TRUE(Shown("CrowdCount1"));

  world().SetDrawsFrames(true);
  Frame(kLabelFrame);
  EXPECT_FLOAT_EQ(Label("CrowdCount1")->transform().position().z, 30) << "placed on the first drawn frame";
  EXPECT_GT(Label("NameTag1")->transform().position().y, Label("CrowdCount1")->transform().position().y);
}

// Follows the count from 0 to 6, then to 4 and 3 on consecutive frames. The second loss comes
// while the first minus is still up, so the two add to -3 instead of the later one replacing it
// with -1.
TEST_F(LeaderLabelsTest, TheCountPopsWhenItChangesAndHumansLeavingShowAsOneRisingMinus) {
  Build();
  GiveFollowers(0, 6);
  Frame(kLabelFrame);
  EXPECT_EQ(Label("CrowdCount0")->text, "6");
  EXPECT_GT(Label("CrowdCount0")->transform().localScale().x, 1) << "a changed count pops";
  EXPECT_FALSE(Shown("CrowdLoss0")) << "gaining humans shows no minus";

  TakeFollowers(0, 2);
  Frame(kLabelFrame);
  TakeFollowers(0, 1);
  Frame(kLabelFrame);
  EXPECT_EQ(Label("CrowdCount0")->text, "3");
  ASSERT_TRUE(Shown("CrowdLoss0"));
  EXPECT_EQ(Label("CrowdLoss0")->text, "-3") << "humans leaving one after another add up";

  // After 30 frames, half a second, the minus is still rising and the pop is over. Another 60
  // bring the time to a second and a half, past the second the minus lasts.
  const float risenFrom = Label("CrowdLoss0")->transform().position().y;
  Frames(30, kLabelFrame);
  EXPECT_GT(Label("CrowdLoss0")->transform().position().y, risenFrom);
  EXPECT_FLOAT_EQ(Label("CrowdCount0")->transform().localScale().x, 1) << "the pop settles";
  Frames(60, kLabelFrame);
  EXPECT_FALSE(Shown("CrowdLoss0")) << "the minus goes after a second";

  // The old minus has gone by now, so going from 3 to 2 shows -1 and not -4.
  TakeFollowers(0, 1);
  Frame(kLabelFrame);
  EXPECT_EQ(Label("CrowdLoss0")->text, "-1") << "a later loss starts a new count";
}

TEST_F(LeaderLabelsTest, LabelsGoWhenTheMatchEndsOrTheirTeamLeavesTheRace) {
  Build();
  teams_[1]->gameObject().SetActive(false);
  Frame(kLabelFrame);
  EXPECT_FALSE(Shown("CrowdCount1"));
  EXPECT_FALSE(Shown("NameTag1"));
  EXPECT_TRUE(Shown("CrowdCount0"));

  GiveFollowers(0, 4);
  Frame(kLabelFrame);
  // The end of the match and the emptied crowd arrive in the same frame. Going from 4 to 0 would
  // show -4 if the drop were counted without looking at the match's state.
  Match().state = MatchState::LevelState::Ended;
  TakeFollowers(0, 4);
  Frame(kLabelFrame);
  EXPECT_FALSE(Shown("CrowdCount0"));
  EXPECT_FALSE(Shown("CrowdLoss0")) << "the crowd cleared at the end is no loss to show";
}

TEST_F(LeaderLabelsTest, WithShapesOnTheTagAndCountCarryTheTeamsShape) {
  // Chosen before the match is built, so the very first texts must already carry the shapes.
  team_shapes::SetShown(true);
  Build();
  EXPECT_EQ(Label("NameTag1")->text, team_shapes::ShapeOf(1) + " Kaito73");
  EXPECT_EQ(Label("CrowdCount0")->text, team_shapes::ShapeOf(0) + " 0");
}

// The interface marks what labels keep off and the labels find it on their own, each
// frame: a rival's label moves off a marked element while it is shown, and comes back
// over its leader once the element is switched off.
TEST_F(LeaderLabelsTest, ARivalsLabelKeepsOffTheInterfaceMarkedToKeepClearWhileItIsShown) {
  engine::GameObject& cameraObject = world().CreateObject("Main Camera");
  // Below the labels' height, so the rival's label sits in the screen's upper half: a
  // kept rectangle read upside down would miss it.
  cameraObject.transform().SetPosition({2, 1, -10});
  cameraObject.AddComponent<engine::Camera>();
  Build();
  const engine::Camera& camera = *engine::Camera::main();
  // Taken while no interface exists, so it is the label's own place over its leader and the one it
  // must return to.
  const engine::Vector3 wanted = Label("CrowdCount1")->transform().position();
  const engine::Vector3 onScreen = camera.WorldToScreenPoint(wanted);
  ASSERT_GT(onScreen.y, engine::Screen::height() / 2.0f);

  engine::GameObject& canvas = world().CreateObject("Canvas");
  // With the reference size equal to the screen, one canvas unit is one pixel, and pixel positions
  // from the camera can be used for the element as they are.
  canvas.AddComponent<engine::Canvas>()->referenceResolution = {static_cast<float>(engine::Screen::width()),
                                                               static_cast<float>(engine::Screen::height())};
  engine::GameObject& pill = world().CreateObject("Pill", &canvas.transform());
  auto* rect = pill.AddComponent<engine::RectLayout>();
  // Anchored to the bottom left corner, so the position counts from there with y going up, just as
  // the camera's screen points do.
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->anchoredPosition = {onScreen.x, onScreen.y};
  rect->sizeDelta = {400, 200};
  pill.AddComponent<engine::KeepClear>();
  Frame(kLabelFrame);
  const engine::Vector3 moved = camera.WorldToScreenPoint(Label("CrowdCount1")->transform().position());
  const engine::UiRect kept = pill.GetComponent<engine::KeepClear>()->screenRect();
  // The kept rectangle counts y downwards from the top while the camera counts upwards, so y is
  // turned over: on a screen 960 high, 700 becomes 260.
  EXPECT_FALSE(kept.Contains(moved.x, engine::Screen::height() - moved.y))
      << "the label stayed on the kept element at " << moved.x << ", " << moved.y;
  EXPECT_FLOAT_EQ(Label("CrowdCount0")->transform().position().x, 0) << "the player's count keeps its place";

  // The whole object is switched off, not removed, so the label must notice each frame whether the
  // element is shown.
  pill.SetActive(false);
  Frame(kLabelFrame);
  EXPECT_FLOAT_EQ(Label("CrowdCount1")->transform().position().x, wanted.x);
  EXPECT_FLOAT_EQ(Label("CrowdCount1")->transform().position().y, wanted.y);
}

// A free human's "+N" under a crowd count or a name tag was unreadable behind it: it is
// hidden while a plate covers it and shows again once the plate has gone.
TEST_F(LeaderLabelsTest, AFreeHumansWorthHidesUnderACountOrTagPlateAndShowsOnceItIsClear) {
  // The shipped free human, whose template needs the project's tags.
  ASSERT_EQ(engine::ProjectSettings::Load(std::string(RACE_DEFAULT_ASSETS_DIR) + "/settings/project.json"),
            std::nullopt);
  engine::Assets::SetRoot(RACE_DEFAULT_ASSETS_DIR);
  GameSettings tuning;
  // The collectible manager spawns from this template, so the settings have to name it before the
  // first human is made.
  tuning.collectiblePrefab = engine::TemplateRef("Collectible");
  Settings::s = &tuning;
  engine::GameObject& cameraObject = world().CreateObject("Main Camera");
  cameraObject.transform().SetPosition({2, 1, -10});
  cameraObject.AddComponent<engine::Camera>();
  engine::GameObject& stage = world().CreateObject("Stage");
  stage.SetActive(false);
  auto* floors = stage.AddComponent<FloorManager>();
  Floor* floor = world().CreateObject("Floor", &stage.transform()).AddComponent<Floor>();
  floors->floors.emplace_back(floor);
  // The humans' manager belongs to the match's only floor, and that is the link by which the
  // labels can reach the free humans.
  CollectibleManager* humans = world().CreateObject("Humans").AddComponent<CollectibleManager>();
  floor->collectibleManager = humans;
  Build();
  Match().floorManager = floors;
  // Read once the labels have been placed. The leaders stand still through the test, so these
  // points stay under the plates for all the cases.
  const engine::Vector3 rivalCount = Label("CrowdCount1")->transform().position();
  const engine::Vector3 rivalTag = Label("NameTag1")->transform().position();
  struct Case {
    const char* where;
    engine::Vector3 at;
    bool shown;
  };
  // The third case stands two units under the count, clear of both plates, and shows that a worth
  // is not hidden merely for being near a rival.
  const Case cases[] = {
      {"under the rival's count", rivalCount, false},
      {"under the rival's tag", rivalTag, false},
      {"below the rival's count", rivalCount - engine::Vector3{0, 2, 0}, true},
  };
  for (const Case& c : cases) {
    // Earlier humans are left where they are, so the list grows by one for each case and the new
    // human is taken from its end. The check after the loop then covers all three.
    humans->SpawnCollectible({}, humans->transform(), nullptr);
    Collectible& human = *humans->liveCollectibles().back();
    // Past its pop-in and hop, then moved so its "+N" stands where the case puts it.
    for (int frame = 0; frame < 40; ++frame) Frame(kLabelFrame);
    engine::TextMesh* worth = human.worthLabel();
    ASSERT_NE(worth, nullptr);
    // The worth label moves with its human, so the human is shifted by the distance the label is
    // off. With the human at height 0, its label at 1 and the target at 3, the human goes to 2 and
    // the label lands on 3.
    human.transform().SetPosition(human.transform().position() + c.at - worth->transform().position());
    Frame(kLabelFrame);
    EXPECT_EQ(worth->enabled(), c.shown) << c.where;
  }
  // Switching the rival's team off takes its count and tag away, and with them the only plates
  // that covered a worth.
  teams_[1]->gameObject().SetActive(false);
  Frame(kLabelFrame);
  for (const engine::Handle<Collectible>& human : humans->liveCollectibles())
    EXPECT_TRUE(human->worthLabel()->enabled()) << "shown again once the rival's plates have gone";
  // The settings pointer refers to a local of this test, so it is cleared before that local goes;
  // the assets root goes back for later tests.
  Settings::s = nullptr;
  engine::Assets::SetRoot("assets");
}

// A leader the camera has passed (left on a floor below) comes close to it: its label keeps
// to its largest size on the screen, a rival's smaller than the player's largest.
TEST_F(LeaderLabelsTest, ALabelCloseToTheCameraKeepsToItsLargestSizeOnTheScreen) {
  engine::GameObject& cameraObject = world().CreateObject("Main Camera");
  cameraObject.transform().SetPosition({2, 1, -10});
  auto* camera = cameraObject.AddComponent<engine::Camera>();
  Build();
  auto* labels = world().FindObjectOfType<LeaderLabels>();
  const float shorter = static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
  // Height of one line of a label in screen pixels. At a given depth the view is 2 * depth *
  // tan(fov / 2) units high, and dividing degrees by 360 instead of 180 gives the half angle in
  // radians. With a 60 degree view and 960 pixels, one unit at depth 1 is about 831 pixels, and at
  // depth 3 about 277.
  const auto linePixels = [&](const char* name) {
    const engine::TextMesh& count = *Label(name);
    const float depth = camera->WorldToScreenPoint(count.transform().position()).z;
    const float pixelsPerUnit =
        static_cast<float>(engine::Screen::height()) / (2 * depth * std::tan(camera->fieldOfView * 3.14159265f / 360));
    return count.fontSize * count.transform().localScale().y * pixelsPerUnit;
  };
  // Checked first from afar, where the limit does not apply, so the shrinking below can only come
  // from the camera's closeness.
  EXPECT_FLOAT_EQ(Label("CrowdCount1")->transform().localScale().y, 1) << "at a distance a label keeps its size";

  for (const float distance : {3.0f, 1.0f}) {
    // The camera is raised to the count's height and set straight in front of it, so the distance
    // in the loop is also the label's depth.
    cameraObject.transform().SetPosition(teams_[1]->leader->transform().position() +
                                         engine::Vector3{0, labels->countHeight, -distance});
    Frame(kLabelFrame);
    // The limit is a share of the screen's shorter side and holds for the player's count; a
    // rival's is scaled down by the ratio of the two sizes. With a share of 0.1, a side of 540 and
    // sizes of 3 to 4, it would be 54 * 0.75 = 40.5 pixels.
    const float largest = labels->largestCountLine * shorter * labels->rivalCountSize / labels->playerCountSize;
    // Bounded from both sides within a tenth of a percent, so the label has to sit at its limit;
    // one that shrank too far would fail as well.
    EXPECT_LE(linePixels("CrowdCount1"), largest * 1.001f) << distance;
    EXPECT_GT(linePixels("CrowdCount1"), largest * 0.999f) << distance;
    EXPECT_LT(Label("NameTag1")->transform().localScale().y, 1) << "the name shrinks with its count";
  }
}

TEST(TeamShapesTest, EveryTeamOfTheSceneHasItsOwnShapeAndTheSettingIsKept) {
  struct Case {
    int teamId;
    const char* shape;
  };
  // Four shapes are shared out by id, so id 4 comes round to the shape of id 0.
  for (const Case& c : {Case{0, "\u25CF"}, Case{1, "\u25B2"}, Case{2, "\u25A0"}, Case{3, "\u25C6"}, Case{4, "\u25CF"}})
    EXPECT_EQ(team_shapes::ShapeOf(c.teamId), c.shape) << c.teamId;
  engine::StoredSettings::DeleteKey(team_shapes::kSettingKey);
  EXPECT_FALSE(team_shapes::Shown()) << "off until chosen";
  team_shapes::SetShown(true);
  EXPECT_TRUE(team_shapes::Shown());
  // Read from the store itself, since a choice held only in memory would pass the check above but
  // be lost on the next start.
  EXPECT_EQ(engine::StoredSettings::GetInt(team_shapes::kSettingKey), 1);
  team_shapes::SetShown(false);
  EXPECT_FALSE(team_shapes::Shown());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Clears the shape setting before and after each test, so the button starts from the choice its
// own test makes.
class TeamShapesButtonTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    engine::StoredSettings::DeleteKey(team_shapes::kSettingKey);
  }
  void TearDown() override {
    engine::StoredSettings::DeleteKey(team_shapes::kSettingKey);
    MatchTest::TearDown();
  }
  // The batch lives until this returns, so it spans both the adding of the button and the wiring
  // of its label, which the button needs to show its state.
  TeamShapesButton& Build() {
    engine::World::LifecycleBatch batch(world());
    engine::GameObject& object = world().CreateObject("ShapesButton");
    auto* button = object.AddComponent<TeamShapesButton>();
    button->label = world().CreateObject("Label", &object.transform()).AddComponent<engine::Text>();
    return *button;
  }
};

TEST_F(TeamShapesButtonTest, ATapSwitchesTheShapesAndTheLabelShowsTheKeptChoice) {
  team_shapes::SetShown(true);
  TeamShapesButton& button = Build();
  // The frame lets the button start and take its colour from the kept choice before any tap.
  Frame(kLabelFrame);
  EXPECT_EQ(button.label->color, button.onColor) << "a choice kept from before shows at once";
  // No frame runs between a tap and its checks, so the tap itself has to store the choice and
  // recolour the label. Tapping twice covers both directions.
  button.ToggleShapes();
  EXPECT_FALSE(team_shapes::Shown());
  EXPECT_EQ(button.label->color, button.offColor);
  button.ToggleShapes();
  EXPECT_TRUE(team_shapes::Shown());
  EXPECT_EQ(button.label->color, button.onColor);
}

}  // namespace
}  // namespace game
