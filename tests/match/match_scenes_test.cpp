// The shipped boot and match scenes, loaded from the assets folder as the game loads them.
#include <string>

#include "app/scenes.h"
#include "characters/climber.h"
#include "characters/crown_behaviour.h"
#include "characters/leader.h"
#include "characters/model_controller.h"
#include "characters/team.h"
#include "frontend/player_finder.h"
#include "match/input_manager.h"
#include "match/stored_level.h"
#include "platform/audio/audio_clips.h"
#include "platform/data/assets.h"
#include "platform/input/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/singleton.h"
#include "platform/ui/rect_layout.h"
#include "shipped_match_fixture.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"
#include "stage/tower.h"

namespace game {
namespace {

using State = LevelManager::LevelState;

constexpr int kBootScene = 0;
constexpr double kSceneFrame = 1.0 / 64;
constexpr double kCountdownSeconds = 3.75;
constexpr double kSceneTolerance = 1e-9;
constexpr int kSceneFrameLimit = 64 * 10;
// From a human's feet to the top of its head.
constexpr float kHumanHeight = 0.8f;
// The top and bottom shares of the screen that the progress bar and the thumb's area take.
constexpr float kClearOfTheHud = 0.15f;

using MatchScenesTest = ShippedMatchTest;

TEST_F(MatchScenesTest, TheFirstLaunchGoesFromBootStraightIntoACountedMatch) {
  ASSERT_EQ(world().LoadSceneNow(kBootScene), std::nullopt);
  ASSERT_NE(Settings::s, nullptr) << "the boot scene publishes the tuning asset";
  EXPECT_EQ(Settings::s->staticKeys.levelCount, kLevelKey);
  Frame(kSceneFrame);
  ASSERT_EQ(world().fatalError(), std::nullopt) << *world().fatalError();
  ASSERT_EQ(world().activeSceneIndex(), GameManager::kGameScene);

  LevelManager* match = LevelManager::Find();
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->currentLevel, 1);
  EXPECT_EQ(match->bridgeCapacities, std::vector<int>{4});
  ASSERT_TRUE(match->counter && match->counter->counterText) << "the match shows its countdown";
  ASSERT_TRUE(match->playerTeam);
  EXPECT_EQ(match->playerTeam->id, 0);
  ASSERT_FALSE(match->teams.empty());
  EXPECT_EQ(match->teams[0], match->playerTeam);
  EXPECT_TRUE(match->floorManager);
  ASSERT_TRUE(match->finalFloor);

  Frame(kSceneFrame);
  const double started = engine::Time::unscaledTime();
  EXPECT_EQ(match->state, State::Intro);
  EXPECT_EQ(match->counter->counterText->text, "3");
  for (int i = 0; i < kSceneFrameLimit && match->state == State::Intro; ++i) Frame(kSceneFrame);
  EXPECT_EQ(match->state, State::Playing);
  EXPECT_NEAR(engine::Time::unscaledTime() - started, kCountdownSeconds, kSceneTolerance);
}

// The player's leader and its climber steer by the scene's joystick, handed to it by the
// match scene; a bot's leader has none, whatever the stick does.
TEST_F(MatchScenesTest, OnlyThePlayersLeaderSteersByTheScenesJoystick) {
  engine::StoredSettings::SetInt(kLevelKey, 3);
  ASSERT_EQ(world().LoadSceneNow(kBootScene), std::nullopt);
  Frame(kSceneFrame);
  ASSERT_EQ(world().LoadSceneNow(GameManager::kGameScene), std::nullopt);
  Frame(kSceneFrame);
  const LevelManager* match = LevelManager::Find();
  ASSERT_NE(match, nullptr);
  const InputManager* hub = engine::Singleton<InputManager>::Get();
  ASSERT_TRUE(hub && hub->dynamicJoystick);
  ASSERT_EQ(match->teams.size(), 4u);
  for (const auto& team : match->teams) {
    ASSERT_TRUE(team && team->leader);
    const Leader& leader = *team->leader;
    if (team->id == Team::kPlayerId) {
      EXPECT_EQ(leader.input.Get(), hub);
      EXPECT_EQ(leader.dynamicJoystick, hub->dynamicJoystick);
      ASSERT_TRUE(leader.climber);
      EXPECT_EQ(leader.climber->steeringJoystick(), hub->dynamicJoystick.Get());
    } else {
      EXPECT_FALSE(leader.input) << "team " << team->id;
      EXPECT_FALSE(leader.dynamicJoystick) << "team " << team->id;
      ASSERT_TRUE(leader.climber);
      EXPECT_EQ(leader.climber->steeringJoystick(), nullptr) << "team " << team->id;
    }
  }
}

TEST_F(MatchScenesTest, ALaterLevelOpensOnTheFindingPlayersScene) {
  // Stored before the boot scene loads, because the stored level decides which scene follows it.
  engine::StoredSettings::SetInt(kLevelKey, 2);
  ASSERT_EQ(world().LoadSceneNow(kBootScene), std::nullopt);
  Frame(kSceneFrame);
  EXPECT_EQ(world().activeSceneIndex(), GameManager::kFindingPlayersScene);
  EXPECT_EQ(app::SceneName(GameManager::kFindingPlayersScene), "finding_players");
  EXPECT_EQ(LevelManager::Find(), nullptr);
}

TEST_F(MatchScenesTest, TheFindingPlayersScenesCrownSitsOnThePlayersAvatarWhileItMoves) {
  engine::StoredSettings::SetInt(kLevelKey, 3);
  ASSERT_EQ(world().LoadSceneNow(kBootScene), std::nullopt);
  Frame(kSceneFrame);
  ASSERT_EQ(world().activeSceneIndex(), GameManager::kFindingPlayersScene);
  Frame(kSceneFrame);
  const std::vector<CrownBehaviour*> crowns = world().FindObjectsOfType<CrownBehaviour>();
  ASSERT_EQ(crowns.size(), 1u);
  PlayerFinder* avatar = crowns[0]->GetComponentInParent<PlayerFinder>();
  ASSERT_NE(avatar, nullptr) << "the crown is carried by an avatar";
  EXPECT_EQ(avatar->teamID, 0) << "the player's own";
  // A copy, so it still holds the old place after the avatar has been moved.
  const engine::Vector3 held = crowns[0]->transform().position();
  EXPECT_NEAR(held.x, avatar->transform().position().x, 1e-4) << "over the avatar";
  EXPECT_GT(held.y, avatar->transform().position().y) << "above its feet";

  // However its carrier moves, the crown is drawn where the scene put it.
  avatar->transform().SetPosition(avatar->transform().position() + engine::Vector3{2, 1, 0});
  // A child would be carried 2 along x and 1 up with its parent; the crown gets this frame to
  // return before it is measured.
  Frame(kSceneFrame);
  const engine::Vector3 after = crowns[0]->transform().position();
  EXPECT_NEAR(after.x, held.x, 1e-4);
  EXPECT_NEAR(after.y, held.y, 1e-4);
}

struct AbsentLanesCase {
  const char* name;
  int level;
  int teamsInPlay;
};

class AbsentLanesTest : public ShippedMatchTest, public ::testing::WithParamInterface<AbsentLanesCase> {
 protected:
  static bool AnyDrawn(const engine::GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const engine::Renderer* shown : object.GetComponentsInChildren<engine::Renderer>())
      if (shown->isActiveAndEnabled()) return true;
    return false;
  }
};

// What a level leaves out is not drawn: the towers of the teams not in play, and the
// barrier left across each of their empty bridge places, which still blocks the lane.
TEST_P(AbsentLanesTest, OnlyTheLanesOfTheTeamsInPlayAreDrawn) {
  const AbsentLanesCase& c = GetParam();
  engine::StoredSettings::SetInt(kLevelKey, c.level);
  ASSERT_EQ(world().LoadSceneNow(kBootScene), std::nullopt);
  Frame(kSceneFrame);
  ASSERT_EQ(world().LoadSceneNow(GameManager::kGameScene), std::nullopt);
  Frame(kSceneFrame);
  Frame(kSceneFrame);
  const LevelManager* match = LevelManager::Find();
  ASSERT_NE(match, nullptr);
  const int bridgeFloors = static_cast<int>(match->bridgeCapacities.size());

  int towersSeen = 0;
  for (const Tower* tower : world().FindObjectsOfType<Tower>()) {
    ++towersSeen;
    EXPECT_EQ(AnyDrawn(tower->gameObject()), tower->teamID < c.teamsInPlay) << "tower of team " << tower->teamID;
  }
  EXPECT_GT(towersSeen, 0);

  int barriersDrawn = 0, barriersBlocking = 0;
  for (const engine::BoxCollider* box : world().FindObjectsOfType<engine::BoxCollider>()) {
    if (box->gameObject().name() != "Gandalf") continue;
    barriersBlocking += box->isActiveAndEnabled() && !box->isTrigger() ? 1 : 0;
    barriersDrawn += AnyDrawn(box->gameObject()) ? 1 : 0;
  }
  EXPECT_EQ(barriersDrawn, bridgeFloors * c.teamsInPlay);
  EXPECT_EQ(barriersBlocking, bridgeFloors * 4) << "every lane's barrier still blocks";
}

INSTANTIATE_TEST_SUITE_P(Levels, AbsentLanesTest,
                         ::testing::Values(AbsentLanesCase{"PlayerAlone", 1, 1}, AbsentLanesCase{"OneRival", 2, 2},
                                           AbsentLanesCase{"EveryTeam", 3, 4}),
                         [](const auto& info) { return info.param.name; });

// The shipped game from boot to its first match's "GO!".
class BootedMatchTest : public ShippedGameTest {
 protected:
  // Null when the boot scene does not load or its match does not come to play.
  static LevelManager* PlayingMatchFromBoot() {
    if (world().LoadSceneNow(kBootScene)) return nullptr;
    Frame(kSceneFrame);
    LevelManager* match = LevelManager::Find();
    if (!match) return nullptr;
    for (int i = 0; i < kSceneFrameLimit && match->state == State::Intro; ++i) Frame(kSceneFrame);
    return match->state == State::Playing ? match : nullptr;
  }
};

// The camera drops back while its leader climbs the wall and follows it up: the climbing
// leader stays in the middle of the screen, clear of the progress bar at the top, and so
// does the walk onto the floor above.
TEST_F(BootedMatchTest, TheCameraKeepsAClimbingLeaderAndItsWalkOntoTheFloorAboveInView) {
  engine::Screen::SetSize(1170, 2532);
  LevelManager* match = PlayingMatchFromBoot();
  ASSERT_NE(match, nullptr) << "no match came to play";
  Leader& leader = *match->playerTeam->leader;
  ModelController& model = *leader.modelController;
  leader.rb->SetKinematic(true);
  const engine::Camera* camera = engine::Camera::main();
  const float height = static_cast<float>(engine::Screen::height());
  const auto expectInView = [&](const char* when) {
    const engine::Vector3 feet = leader.transform().position();
    const float top = height - camera->WorldToScreenPoint(feet + engine::Vector3{0, kHumanHeight, 0}).y;
    const float bottom = height - camera->WorldToScreenPoint(feet).y;
    EXPECT_GT(top, kClearOfTheHud * height) << when << ": under the progress bar or off the top";
    EXPECT_LT(bottom, (1 - kClearOfTheHud) * height) << when << ": off the bottom";
  };

  // Up a wall of ten humans in a second and a quarter, as the climber does.
  model.SetState(ModelController::State::Climbing);
  const engine::Vector3 start = leader.transform().position();
  constexpr float kWall = 10 * 0.42f;
  constexpr int kClimbFrames = 80;
  for (int i = 1; i <= kClimbFrames; ++i) {
    leader.transform().SetPosition(start + engine::Vector3{0, kWall * static_cast<float>(i) / kClimbFrames, 0});
    Frame(kSceneFrame);
    if (i > kClimbFrames / 4) expectInView("climbing");
  }
  // Off the top and on along the walkway, at a leader's running speed.
  model.SetState(ModelController::State::Moving);
  for (int i = 1; i <= 2 * 64; ++i) {
    leader.transform().SetPosition(start + engine::Vector3{0, kWall, 1.2f + 5 * static_cast<float>(i) * static_cast<float>(kSceneFrame)});
    Frame(kSceneFrame);
    expectInView("walking on above");
  }
}

struct PodiumScreen {
  const char* name;
  int width, height;
  float notch, homeBar;  // safe-area insets, pixels
};

class WinnerFramingTest : public BootedMatchTest, public ::testing::WithParamInterface<PodiumScreen> {
 protected:
  void TearDown() override {
    engine::Screen::SetSafeArea({});
    BootedMatchTest::TearDown();
  }

  static engine::UiRect RectNamed(const char* name) {
    for (auto* node : world().FindObjectsOfType<engine::Transform>())
      if (node->gameObject().name() == name) return engine::ScreenRectOf(*node);
    ADD_FAILURE() << "no " << name << " on screen";
    return {};
  }
};

// After a win the camera frames the podium and the level complete panel comes up over it:
// the winner stands in full between the panel's card and its button.
TEST_P(WinnerFramingTest, TheWinnerOnThePodiumIsSeenBetweenTheCardAndTheButton) {
  const PodiumScreen& screen = GetParam();
  engine::Screen::SetSize(screen.width, screen.height);
  engine::Screen::SetSafeArea({0, screen.notch, 0, screen.homeBar});
  LevelManager* match = PlayingMatchFromBoot();
  ASSERT_NE(match, nullptr) << "no match came to play";
  match->wonTeamID = 0;
  match->WinGame();
  for (int i = 0; i < static_cast<int>(6 / kSceneFrame); ++i) Frame(kSceneFrame);

  const engine::UiRect card = RectNamed("Card");
  const engine::UiRect button = RectNamed("ContinueButton");
  ASSERT_GT(card.height, 0) << "the level complete panel is up";
  const engine::Transform& winner = match->playerTeam->leader->transform();
  const engine::Camera* camera = engine::Camera::main();
  const float height = static_cast<float>(engine::Screen::height());
  const auto onScreen = [&](engine::Vector3 point) { return height - camera->WorldToScreenPoint(point).y; };
  const float head = onScreen(winner.position() + engine::Vector3{0, kHumanHeight, 0});
  const float feet = onScreen(winner.position());
  EXPECT_GT(head, card.yMax()) << "the card covers the winner's head";
  EXPECT_LT(feet, button.y) << "the button covers the winner's feet";
  const float x = camera->WorldToScreenPoint(winner.position()).x;
  EXPECT_GT(x, 0);
  EXPECT_LT(x, static_cast<float>(engine::Screen::width()));
}

INSTANTIATE_TEST_SUITE_P(Screens, WinnerFramingTest,
                         ::testing::Values(PodiumScreen{"Desktop540x960", 540, 960, 0, 0},
                                           PodiumScreen{"Phone390x844WithNotch", 1170, 2532, 141, 102},
                                           PodiumScreen{"Phone320x568", 640, 1136, 40, 0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace game
