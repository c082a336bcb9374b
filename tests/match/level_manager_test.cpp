/*
 * Tests of the match hub: how the stored level sets the bridge capacities, how a match moves from
 * Intro to Ended, and how outcomes and debug controls drive it. The level is read when the hub is
 * created, so tests store it first and build the hub afterwards. Outcomes act within the call, and
 * the tests read them from the hub, from the shared settings and from captured trace lines. Scene
 * reloads need a frame to happen and replace the hub, so it has to be looked up again after one.
 */
#include "match/level_manager.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/match_debug_controls.h"
#include "match/stored_level.h"
#include "match_fixture.h"
#include "platform/base/math/random.h"
#include "platform/scene/singleton.h"

namespace game {
namespace {

using engine::HapticType;
using engine::StoredSettings;
using State = LevelManager::LevelState;

class LevelManagerTest : public MatchTest {
 protected:
  // Only the hub, as a match scene holding nothing else would have it.
  static LevelManager& LoneHub(const char* objectName = "LevelManager") {
    // The batch ends on return, so the caller gets a hub that has already read its level and
    // chosen its capacities, with no frame needed.
    engine::World::LifecycleBatch batch(world());
    return *world().CreateObject(objectName).AddComponent<LevelManager>();
  }
};

TEST_F(LevelManagerTest, MissingLevelReadsOneAndIsStored) {
  LevelManager& match = LoneHub();
  EXPECT_EQ(match.currentLevel, 1);
  ASSERT_TRUE(StoredSettings::HasKey("levelCount"));
  EXPECT_EQ(StoredSettings::GetInt("levelCount"), 1);
}

// SetLevel writes the store and leaves currentLevel alone; GetLevel reads the store back into
// currentLevel. Here the field stays 3 after SetLevel(5) and turns 5 only with the GetLevel call,
// so a getter that looks harmless does change the hub.
TEST_F(LevelManagerTest, SetLevelStoresWithoutChangingThisMatch) {
  StoredSettings::SetInt("levelCount", 3);
  LevelManager& match = LoneHub();
  match.SetLevel(5);
  EXPECT_EQ(StoredSettings::GetInt("levelCount"), 5);
  EXPECT_EQ(match.currentLevel, 3);
  EXPECT_EQ(match.GetLevel(), 5);
  EXPECT_EQ(match.currentLevel, 5);
}

struct FixedDifficultyCase {
  const char* name;
  int level;
  std::vector<int> capacities;
};

class FixedDifficultyTest : public LevelManagerTest, public ::testing::WithParamInterface<FixedDifficultyCase> {};

TEST_P(FixedDifficultyTest, TheLevelGivesTheBridgeCapacities) {
  StoredSettings::SetInt("levelCount", GetParam().level);
  LevelManager& match = LoneHub();
  EXPECT_EQ(match.currentLevel, GetParam().level);
  EXPECT_EQ(match.bridgeCapacities, GetParam().capacities);
}

// The length of the list is the number of bridge floors: one floor for level 1, two for levels 2
// and 3.
INSTANTIATE_TEST_SUITE_P(Levels, FixedDifficultyTest,
                         ::testing::Values(FixedDifficultyCase{"LevelOne", 1, {4}},
                                           FixedDifficultyCase{"LevelTwo", 2, {6, 6}},
                                           FixedDifficultyCase{"LevelThree", 3, {8, 8}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, OtherLevelsDrawTwoOrThreeBridgeFloorsWithEqualChance) {
  constexpr int kSeeds = 2000;
  // Far outside what a fair coin gives over this many seeds (about 4.5 standard deviations).
  constexpr int kLeastOfEither = 900;
  constexpr int kFewestPushers = 6;
  constexpr int kMostPushers = 19;
  int twoFloors = 0, threeFloors = 0;
  bool sawFewest = false, sawMost = false;
  // Sample levels outside the fixed ones, ending with the largest 32-bit int so that arithmetic on
  // the level cannot overflow unnoticed.
  const int levels[] = {4, 5, 9, 120, 2147483647};
  for (int seed = 1; seed <= kSeeds; ++seed) {
    // Seeding the shared generator on each pass makes the whole run repeatable, so a failure can
    // be reproduced from the seed in its message.
    engine::Random::Shared().Seed(seed);
    // The remainder cycles through the five levels, giving each 400 of the 2000 seeds. Seed 7, for
    // example, picks index 2, which is level 9.
    StoredSettings::SetInt("levelCount", levels[seed % std::size(levels)]);
    LevelManager& match = LoneHub();
    // A copy, because the hub that owns the list is destroyed on the next line.
    const std::vector<int> capacities = match.bridgeCapacities;
    // Removed at once, since a hub left alive would make the next one a duplicate that destroys
    // itself.
    world().DestroyImmediate(match.gameObject());
    ASSERT_TRUE(capacities.size() == 2 || capacities.size() == 3) << "seed " << seed << ": " << capacities.size();
    (capacities.size() == 2 ? twoFloors : threeFloors)++;
    for (int pushers : capacities) {
      ASSERT_GE(pushers, kFewestPushers) << "seed " << seed;
      ASSERT_LE(pushers, kMostPushers) << "seed " << seed;
      sawFewest |= pushers == kFewestPushers;
      sawMost |= pushers == kMostPushers;
    }
  }
  EXPECT_GE(twoFloors, kLeastOfEither);
  EXPECT_GE(threeFloors, kLeastOfEither);
  // The range checks above would also pass for a narrower draw, so both 6 and 19 must have turned
  // up at least once.
  EXPECT_TRUE(sawFewest && sawMost) << "both ends of the pusher range must be drawn";
}

TEST_F(LevelManagerTest, TheDifficultyIsCopiedIntoTheSettingsMemory) {
  // The callback sets the value before the hub starts, and the copy is expected without running a
  // frame.
  BuildMatchInto({}, [](LevelManager& match) { match.difficulty = 4; });
  EXPECT_EQ(Settings::Instance().lastDifficulty, 4);
}

struct DebugDifficultyCase {
  const char* name;
  float difficultyDebug;
  int expected;
};

class DebugDifficultyTest : public LevelManagerTest, public ::testing::WithParamInterface<DebugDifficultyCase> {};

TEST_P(DebugDifficultyTest, OverridesTheDesignerValueTruncatedTowardZero) {
  // Being constexpr, this can be used in the lambda below without a capture.
  constexpr int kDesignerDifficulty = 5;
  BuildMatchInto({}, [](LevelManager& match) {
    match.difficulty = kDesignerDifficulty;
    match.difficultyDebug = GetParam().difficultyDebug;
  });
  Frame();
  EXPECT_EQ(Match().difficulty, GetParam().expected);
}

// Zero means no override, so the designer's 5 stays. 0.4 is not zero, so it does override and
// truncates to 0. Converting a float beyond the int range is undefined in C++, which is why 1e20
// has to be limited to a billion before the cast.
INSTANTIATE_TEST_SUITE_P(Overrides, DebugDifficultyTest,
                         ::testing::Values(DebugDifficultyCase{"Positive", 2.7f, 2},
                                           DebugDifficultyCase{"Negative", -2.7f, -2},
                                           DebugDifficultyCase{"BelowOne", 0.4f, 0},
                                           DebugDifficultyCase{"ZeroKeepsTheDesignerValue", 0.0f, 5},
                                           DebugDifficultyCase{"HugeSaturates", 1e20f, 1000000000},
                                           DebugDifficultyCase{"HugeNegativeSaturates", -1e20f, -1000000000}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OutcomeCase {
  const char* name;
  // A pointer to the handler, so one test body can run a win, a loss and a draw.
  void (LevelManager::*raise)();
  bool shouldLoadPreviousSetup;
  const char* music;
  HapticType vibration;
  const char* traced;
};

class OutcomeTest : public LevelManagerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, TheHandlerEndsTheMatchWithItsMusicAndVibration) {
  const OutcomeCase& c = GetParam();
  BuildMatch();
  Frame();
  // Starts from the opposite value, so the check below passes only if the handler really wrote the
  // setting.
  Settings::Instance().shouldLoadPreviousSetup = !c.shouldLoadPreviousSetup;
  // Drops what the opening frame traced, leaving just the lines caused by the outcome.
  ClearTrace();
  (Match().*c.raise)();
  EXPECT_EQ(Settings::Instance().shouldLoadPreviousSetup, c.shouldLoadPreviousSetup);
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{c.music});
  EXPECT_EQ(haptics(), std::vector<HapticType>{c.vibration});
  EXPECT_TRUE(Match().isGameOver());
  EXPECT_EQ(Match().state, State::Ended);
  ASSERT_EQ(Traced("match_outcome").size(), 1u);
  EXPECT_EQ(Traced("match_outcome")[0].value("outcome", ""), c.traced);
  EXPECT_EQ(Traced("match_state", "state", "Ended").size(), 1u);
}

TEST_P(OutcomeTest, AnEndedMatchStaysEndedWhenTheHandlerRunsAgain) {
  BuildMatch();
  Frame();
  (Match().*GetParam().raise)();
  // Cleared after the first call, so any state line found below would come from the repeat.
  ClearTrace();
  (Match().*GetParam().raise)();
  EXPECT_EQ(Match().state, State::Ended);
  EXPECT_TRUE(Traced("match_state").empty()) << "the state did not change";
}

TEST_P(OutcomeTest, ACountdownFinishingAfterTheOutcomeDoesNotSetTheMatchPlayingAgain) {
  BuildMatch();
  Frame();
  ASSERT_EQ(Match().state, State::Intro);
  (Match().*GetParam().raise)();
  ClearTrace();
  // StartGame normally moves the match to Playing. Called after an outcome it must do nothing, or
  // a countdown still running would revive a decided match.
  Match().StartGame();
  EXPECT_EQ(Match().state, State::Ended);
  EXPECT_TRUE(Match().isGameOver());
  EXPECT_TRUE(Traced("match_state").empty());
}

// A draw shares the music, the vibration and the repeated setup of a loss; just the traced outcome
// tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Handlers, OutcomeTest,
    ::testing::Values(OutcomeCase{"Won", &LevelManager::WinGame, false, "winMusic", HapticType::Success, "won"},
                      OutcomeCase{"Lost", &LevelManager::LoseGame, true, "loseMusic", HapticType::Failure, "lost"},
                      OutcomeCase{"Draw", &LevelManager::DrawGame, true, "loseMusic", HapticType::Failure, "draw"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FinalFloorCase {
  const char* name;
  int firstTeam;
  const char* traced;
};
class FinalFloorTest : public LevelManagerTest, public ::testing::WithParamInterface<FinalFloorCase> {};

// The first team onto the final floor decides the match; a later arrival changes nothing.
TEST_P(FinalFloorTest, TheFirstTeamOntoTheFinalFloorDecidesTheMatch) {
  const FinalFloorCase& c = GetParam();
  BuildMatch();
  Frame();
  // The return value tells the caller whether this arrival decided the match: true for the first
  // team, false for a later one.
  EXPECT_TRUE(Match().ReachFinalFloor(c.firstTeam));
  EXPECT_EQ(Match().wonTeamID, c.firstTeam);
  ASSERT_EQ(Traced("match_outcome").size(), 1u);
  EXPECT_EQ(Traced("match_outcome")[0].value("outcome", ""), c.traced);
  // The later team is picked to suggest the opposite result: after team 0 comes rival 2, and after
  // rival 3 comes the player's team 0. A second arrival that counted would therefore show up in
  // wonTeamID.
  EXPECT_FALSE(Match().ReachFinalFloor(c.firstTeam == 0 ? 2 : 0)) << "decided already";
  EXPECT_EQ(Match().wonTeamID, c.firstTeam);
  EXPECT_EQ(Traced("match_outcome").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, FinalFloorTest,
                         ::testing::Values(FinalFloorCase{"ThePlayerWins", 0, "won"},
                                           FinalFloorCase{"ARivalWins", 3, "lost"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stands in for every other listener of the match: a team, a leader, the panels. It sits
// before the hub in scene order, so only the execution order puts the hub first.
struct OutcomeWitness : engine::Component {
  static inline std::vector<std::string> seen;
  static inline std::vector<int> capacitiesAtCreation;
  void Awake() override {
    LevelManager& match = LevelManager::Instance();
    // Taken during Awake, so a filled list proves that the hub had finished its own setup by then.
    capacitiesAtCreation = match.bridgeCapacities;
    // The lambda holds a reference to the hub and is copied into the three handlers, so it must
    // not run once the hub is gone.
    auto record = [&match](const char* outcome) {
      seen.push_back(std::string(outcome) + (match.isGameOver() ? " after the hub" : " before the hub"));
    };
    // The order is read from isGameOver: it is already true here when the hub's own handler ran
    // first.
    match.GameWonEvent().Subscribe(*this, [record] { record("won"); });
    match.GameLostEvent().Subscribe(*this, [record] { record("lost"); });
    match.GameDrawEvent().Subscribe(*this, [record] { record("draw"); });
  }
};

TEST_F(LevelManagerTest, TheHubIsCreatedFirstAndItsHandlersRunBeforeOtherListeners) {
  OutcomeWitness::seen.clear();
  StoredSettings::SetInt("levelCount", 2);
  {
    // Inside the batch neither object starts until the scope closes. Without it the witness would
    // wake first, find no hub and have Instance create one.
    engine::World::LifecycleBatch batch(world());
    world().CreateObject("Team").AddComponent<OutcomeWitness>();
    world().CreateObject("Hub").AddComponent<LevelManager>();
  }
  EXPECT_EQ(LevelManager::Find()->gameObject().name(), "Hub") << "the witness made a hub of its own";
  EXPECT_EQ(OutcomeWitness::capacitiesAtCreation, (std::vector<int>{6, 6}));
  for (auto raise : {&LevelManager::WinGame, &LevelManager::LoseGame, &LevelManager::DrawGame}) {
    // Puts the match back into play, since an ended match stays ended and the next outcome needs
    // one to end.
    LevelManager::Find()->state = State::Playing;
    (LevelManager::Find()->*raise)();
  }
  EXPECT_EQ(OutcomeWitness::seen,
            (std::vector<std::string>{"won after the hub", "lost after the hub", "draw after the hub"}));
}

TEST_F(LevelManagerTest, TheStateGoesFromIntroThroughPlayingToEnded) {
  BuildMatch();
  EXPECT_TRUE(Traced("match_state").empty()) << "nothing before the first frame";
  Frame();
  EXPECT_EQ(Match().state, State::Intro);
  while (Match().state == State::Intro) Frame();
  Match().WinGame();
  std::vector<std::string> states;
  for (const auto& line : Traced("match_state")) states.push_back(line.value("state", ""));
  // Comparing the full list also rules out a state being traced twice.
  EXPECT_EQ(states, (std::vector<std::string>{"Intro", "Playing", "Ended"}));
}

TEST_F(LevelManagerTest, ASecondHubDestroysItsOwnObject) {
  LevelManager& first = LoneHub();
  // A marker no hub in this test would write, so finding it afterwards shows that the duplicate
  // left the settings alone.
  Settings::Instance().lastDifficulty = -7;
  LoneHub("Second");
  Frame();
  EXPECT_EQ(LevelManager::Find(), &first);
  EXPECT_EQ(world().Find("Second"), nullptr);
  EXPECT_EQ(Traced("match_level").size(), 1u) << "the duplicate set no difficulty";
  EXPECT_EQ(Settings::Instance().lastDifficulty, -7);
}

TEST_F(LevelManagerTest, InstanceMakesAHubWhenThereIsNone) {
  LevelManager& made = LevelManager::Instance();
  EXPECT_EQ(made.gameObject().name(), "LevelManager");
  // Nothing is stored, so the level falls back to 1 and gives a single floor of 4.
  EXPECT_EQ(made.bridgeCapacities, std::vector<int>{4});
  EXPECT_EQ(&LevelManager::Instance(), &made);
}

TEST_F(LevelManagerTest, ADebugLevelIsStoredAndTheReloadedMatchPlaysIt) {
  SetScene(GameManager::kGameScene, [] { BuildMatch(); });
  ASSERT_EQ(world().LoadSceneNow(GameManager::kGameScene), std::nullopt);
  Frame();
  LevelManager* before = LevelManager::Find();
  // Changes the field alone, as a tester would; LoadDebugLevel is what stores it and asks for the
  // reload.
  before->currentLevel = 7;
  before->LoadDebugLevel();
  Frame();
  EXPECT_EQ(StoredSettings::GetInt("levelCount"), 7);
  EXPECT_EQ(loads(), (std::vector<int>{GameManager::kGameScene, GameManager::kGameScene}));
  LevelManager* after = LevelManager::Find();
  ASSERT_NE(after, nullptr);
  // The first hub was destroyed by the reload, so the old pointer is compared but must not be
  // dereferenced.
  EXPECT_NE(after, before);
  EXPECT_EQ(after->currentLevel, 7);
  // Level 7 draws its floors at random, so the test can rely on at least two but not on an exact
  // list.
  EXPECT_GE(after->bridgeCapacities.size(), 2u);
  EXPECT_EQ(after->state, State::Intro);
  EXPECT_FALSE(after->isGameOver());
}

TEST_F(LevelManagerTest, AfterADebugJumpTheNextLevelFollowsTheJump) {
  SetScene(GameManager::kGameScene, [] { BuildMatch(); });
  GameManager* run = world().CreateObject("Boot").AddComponent<GameManager>();
  Frame();
  Frame();
  LevelManager::Find()->currentLevel = 7;
  LevelManager::Find()->LoadDebugLevel();
  Frame();
  // The game manager started at level 1 and was not told of the jump. Reaching 8 means it counts
  // on from the stored 7; counting from its own old value would store 2.
  run->LevelPassed();
  EXPECT_EQ(StoredSettings::GetInt("levelCount"), 8);
}

// The tester's controls: script actions and typed keys reach the same outcomes.
struct DebugControlCase {
  const char* name;
  const char* action;
  const char* key;
  const char* outcome;
  int wonTeamID;
};

class DebugControlTest : public LevelManagerTest, public ::testing::WithParamInterface<DebugControlCase> {
 protected:
  void BuildWithControls() {
    BuildMatch();
    // A second batch after the match is built, so the hub exists before the controls start.
    engine::World::LifecycleBatch batch(world());
    world().CreateObject("DebugControls").AddComponent<MatchDebugControls>();
  }
};

TEST_P(DebugControlTest, AScriptActionForcesTheOutcomeOnce) {
  BuildWithControls();
  Frame();
  ASSERT_TRUE(engine::DebugActions::Run(GetParam().action));
  // The action is still accepted on a decided match; it just has no further effect, so one outcome
  // line remains.
  ASSERT_TRUE(engine::DebugActions::Run(GetParam().action));
  const auto outcomes = Traced("match_outcome");
  ASSERT_EQ(outcomes.size(), 1u) << "a decided match ignores further outcomes";
  EXPECT_EQ(outcomes[0].value("outcome", ""), GetParam().outcome);
  EXPECT_EQ(outcomes[0].value("wonTeamID", -1), GetParam().wonTeamID);
}

TEST_P(DebugControlTest, AKeyForcesTheOutcome) {
  BuildWithControls();
  Frame();
  // Typed text waits in the input until a frame reads it, unlike a script action, which acts
  // within Run.
  engine::Input::FeedText(GetParam().key);
  Frame();
  const auto outcomes = Traced("match_outcome");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].value("outcome", ""), GetParam().outcome);
}

// The keys mix upper and lower case on purpose: "L" works as well as "w" and "d". A draw has no
// winner and reports team 0, the same number as a win, so the outcome text is needed to tell them
// apart.
INSTANTIATE_TEST_SUITE_P(Controls, DebugControlTest,
                         ::testing::Values(DebugControlCase{"Win", "win", "w", "won", 0},
                                           DebugControlCase{"Lose", "lose", "L", "lost",
                                                            MatchDebugControls::kForcedWinnerOfLoss},
                                           DebugControlCase{"Draw", "draw", "d", "draw", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, LevelJumpsReloadTheMatchNeverBelowTheFirstLevel) {
  // The controls belong to the scene, so each reload brings them back along with the match.
  SetScene(GameManager::kGameScene, [] {
    BuildMatch();
    engine::World::LifecycleBatch batch(world());
    world().CreateObject("DebugControls").AddComponent<MatchDebugControls>();
  });
  ASSERT_EQ(world().LoadSceneNow(GameManager::kGameScene), std::nullopt);
  struct Jump {
    const char* action;
    int level;
  };
  // Starting from level 1, the jumps lead to 2, 3, 2, 2, 1 and 1. The reload keeps the level, and
  // the last step down stops at 1 instead of reaching 0.
  for (const Jump& jump : {Jump{"next_level", 2}, Jump{"next_level", 3}, Jump{"previous_level", 2},
                           Jump{"reload_level", 2}, Jump{"previous_level", 1}, Jump{"previous_level", 1}}) {
    SCOPED_TRACE(jump.action);
    Frame();
    ASSERT_TRUE(engine::DebugActions::Run(jump.action));
    Frame();
    EXPECT_EQ(StoredSettings::GetInt("levelCount"), jump.level);
    // Match() is called afresh here because the jump replaced the hub.
    EXPECT_EQ(Match().currentLevel, jump.level);
  }
}

TEST_F(LevelManagerTest, NextLevelAtTheLastLevelStaysThere) {
  // Stored before the scene loads, so the match opens at the upper limit and the jump has nowhere
  // to go.
  StoredSettings::SetInt("levelCount", kLastLevel);
  SetScene(GameManager::kGameScene, [] {
    BuildMatch();
    engine::World::LifecycleBatch batch(world());
    world().CreateObject("DebugControls").AddComponent<MatchDebugControls>();
  });
  ASSERT_EQ(world().LoadSceneNow(GameManager::kGameScene), std::nullopt);
  Frame();
  ASSERT_TRUE(engine::DebugActions::Run("next_level"));
  Frame();
  EXPECT_EQ(StoredSettings::GetInt("levelCount"), kLastLevel);
}

}  // namespace
}  // namespace game
