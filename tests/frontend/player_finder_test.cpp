/*
 * Checks which rival avatars appear during the search, and when, for several player levels. The
 * fixture builds a scene with one avatar per team and a loader; pressing search on the loader
 * starts the avatars' staggered turns. Results are read in two ways: from the avatars while their
 * scene is up, and from the trace, which can still be read after the match has replaced them.
 */
#include "frontend/player_finder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/loader_ui.h"
#include "match/game_fixture.h"
#include "match/game_manager.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/tween/tween_system.h"

namespace game {
namespace {

constexpr double kFinderFrame = 1.0 / 60;
constexpr int kTeams = 5;  // the player and four rivals, one more than a match can hold

class PlayerFinderTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The fixture installs the tween system itself, before any scene with avatars is built.
    engine::InstallTweens(world());
    SetScene(GameManager::kFindingPlayersScene, [] {
      engine::World::LifecycleBatch batch(world());
      for (int team = 0; team < kTeams; ++team) {
        engine::GameObject& avatar = world().CreateObject("Avatar" + std::to_string(team));
        avatar.AddComponent<PlayerFinder>()->teamID = team;
        avatar.transform().SetLocalScale(engine::Vector3::one());
      }
      world().CreateObject("Loader").AddComponent<LoaderUI>();
    });
  }

  void Boot(int level) {
    engine::StoredSettings::SetInt("levelCount", level);
    world().CreateObject("Boot").AddComponent<GameManager>();
    Frames(2, kFinderFrame);
  }

  static engine::GameObject& Avatar(int team) {
    // The argument true includes inactive objects, which is needed because rivals are inactive
    // until their turn.
    for (auto* finder : world().FindObjectsOfType<PlayerFinder>(true))
      if (finder->teamID == team) return finder->gameObject();
    throw "no avatar";
  }
  static bool Seen(int team) {
    engine::GameObject& avatar = Avatar(team);
    // An active avatar scaled to zero does not count as seen, so the pop-in must have begun to
    // grow it.
    return avatar.activeInHierarchy() && avatar.transform().localScale().x > 0;
  }
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / kFinderFrame + 0.5), kFinderFrame); }
  std::vector<int> FoundTeams() const {
    std::vector<int> teams;
    // A trace line without a team becomes -1, which matches no expected team and so fails the
    // comparison.
    for (const auto& line : Traced("player_found")) teams.push_back(line.value("team", -1));
    return teams;
  }
};

TEST_F(PlayerFinderTest, TheLevelDecidesWhichRivalsPopInAndWhen) {
  struct Case {
    int level;
    std::vector<int> found;
  };
  const Case cases[] = {{2, {1}}, {3, {1, 2, 3}}, {7, {1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Each case starts with an empty world and trace; otherwise the teams found at an earlier
    // level would be counted again.
    world().Reset();
    ClearTrace();
    Boot(c.level);
    EXPECT_TRUE(Seen(0)) << "the player's own avatar is there from the start";
    for (int team = 1; team < kTeams; ++team) EXPECT_FALSE(Avatar(team).activeSelf()) << team;

    world().FindObjectOfType<LoaderUI>()->OnSearchPlayers();
    // Each rival pops in within half a second of its turn: team 1 at once, then every 2 s.
    double elapsed = 0;
    // Takes a time since the press and waits only for what is left of it, so the times passed in
    // must not go backwards.
    const auto waitUntil = [&elapsed](double t) {
      Wait(t - elapsed);
      elapsed = t;
    };
    // Team 4 is left out because its turn would come at 2 * 3 = 6 s, just when the match loads;
    // the trace check at the end covers it.
    for (int team = 1; team < 4; ++team) {
      const bool expected = std::find(c.found.begin(), c.found.end(), team) != c.found.end();
      const double turn = PlayerFinder::kStaggerPerTeam * (team - 1);
      // Team 1 has its turn at 0 s, so there is no earlier moment to check.
      if (team > 1) {
        waitUntil(turn - 0.05);
        EXPECT_FALSE(Seen(team)) << "team " << team << " too early";
      }
      waitUntil(turn + PlayerFinder::kLargestExtraWait + 0.05);
      EXPECT_EQ(Seen(team), expected) << "team " << team;
    }
    waitUntil(LoaderUI::kSearchSeconds + LoaderUI::kLoadingSeconds + 0.05);
    EXPECT_EQ(world().activeSceneIndex(), GameManager::kGameScene);
    EXPECT_EQ(FoundTeams(), c.found) << "a fifth team would come after the match has loaded";
  }
}

TEST_F(PlayerFinderTest, AtLevelOneNoRivalShowsAndTheMatchStillLoads) {
  Boot(1);
  // Level 1 is not preceded by the search, so the scene is opened by hand.
  world().LoadScene(GameManager::kFindingPlayersScene);
  Frames(2, kFinderFrame);
  world().FindObjectOfType<LoaderUI>()->OnSearchPlayers();
  Wait(LoaderUI::kSearchSeconds);
  // Checked before the match loads, because Avatar throws once the avatars are gone. The trace
  // check below covers the remaining time.
  for (int team = 1; team < kTeams; ++team) EXPECT_FALSE(Seen(team)) << team;
  Wait(LoaderUI::kLoadingSeconds + 0.1);
  EXPECT_TRUE(FoundTeams().empty());
  EXPECT_EQ(world().activeSceneIndex(), GameManager::kGameScene);
}

}  // namespace
}  // namespace game
