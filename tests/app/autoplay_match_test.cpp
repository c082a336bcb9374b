// The game binary run headless on the shipped assets, read through its trace: whole level-1
// matches played by the built-in pilot, by each route (who won and how the player got
// there), the first floor's free humans at levels 1 to 3 (the opening batch and the
// top-up), arrivals on the floors between the first and the final one (the bridges they
// start, the humans thrown up a wall that wait there), and a scripted run into the
// player's closed bridge (the camera shake).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/json/json.h"

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using json = engine::Json;

// Game seconds a level-1 match may take, countdown included.
constexpr const char* kMatchLimitSeconds = "125";
constexpr double kWinWithinSeconds = 120;

struct RouteCase {
  const char* name;
  const char* route;
  const char* mustSee;  // a trace kind only that route produces for the player
  unsigned seed;
};

// Runs the game binary headless on the shipped assets and hands back its trace.
class HeadlessMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = fs::read_symlink("/proc/self/exe").parent_path() / "race";
    ASSERT_TRUE(fs::exists(binary_)) << binary_ << " is not built";
  }

  std::vector<json> Play(const std::string& flags) const {
    const fs::path trace = root_ / "trace.jsonl";
    const std::string command = binary_.string() + " --headless " + flags + " --prefs " +
                                (root_ / "prefs.json").string() + " --trace " + trace.string() + " >" +
                                (root_ / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::vector<json> events;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
    return events;
  }

  TempFolder temp_;
  fs::path root_ = temp_.path();
  fs::path binary_;
};

class AutoplayMatchTest : public HeadlessMatchTest, public ::testing::WithParamInterface<RouteCase> {
 protected:
  std::vector<json> Play(const RouteCase& c) const {
    return HeadlessMatchTest::Play("--level 1 --autoplay=" + std::string(c.route) + " --seed " +
                                   std::to_string(c.seed) + " --seconds " + kMatchLimitSeconds);
  }
};

TEST_P(AutoplayMatchTest, ThePlayerWinsLevelOneByTheForcedRoute) {
  const RouteCase& c = GetParam();
  const std::vector<json> events = Play(c);
  // The first match only: after a win the pilot continues to the next level.
  bool started = false;
  bool sawRoute = false;
  std::optional<json> outcome;
  for (const json& event : events) {
    const std::string kind = event.value("kind", "");
    if (kind == "match_state" && event.value("state", "") == "Playing") started = true;
    if (kind == c.mustSee && event.value("team", -1) == 0) sawRoute = true;
    if (kind == "match_outcome") {
      outcome = event;
      break;
    }
  }
  ASSERT_TRUE(started) << "the match never started";
  ASSERT_TRUE(outcome) << "no outcome within " << kMatchLimitSeconds << " s";
  EXPECT_EQ(outcome->value("outcome", ""), "won");
  EXPECT_EQ(outcome->value("wonTeamID", -1), 0);
  EXPECT_LE((*outcome)["t"].get<double>(), kWinWithinSeconds);
  EXPECT_TRUE(sawRoute) << "the player never took the " << c.route << " route";
}

INSTANTIATE_TEST_SUITE_P(Routes, AutoplayMatchTest,
                         ::testing::Values(RouteCase{"TowerSeed1", "tower", "climb_started", 1},
                                           RouteCase{"TowerSeed7", "tower", "climb_started", 7},
                                           RouteCase{"BridgeSeed1", "bridge", "bridge_opened", 1},
                                           RouteCase{"BridgeSeed7", "bridge", "bridge_opened", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// The events of the first match of a run only: after it the pilot goes on to the next level.
std::vector<json> FirstMatch(const std::vector<json>& events) {
  std::vector<json> first;
  for (const json& event : events) {
    first.push_back(event);
    if (event.value("kind", "") == "match_outcome") break;
  }
  return first;
}

// The number of floors the match was cut to: its bridge floors and the final floor.
int FloorCount(const std::vector<json>& events) {
  for (const json& event : events)
    if (event.value("kind", "") == "match_level") return static_cast<int>(event["bridgeCapacities"].size()) + 1;
  return 0;
}

bool Has(const std::vector<json>& events, const std::string& kind, int frame, int team, int floor) {
  for (const json& event : events)
    if (event.value("kind", "") == kind && event.value("frame", -1) == frame && event.value("team", -2) == team &&
        event.value("floor", -2) == floor)
      return true;
  return false;
}

struct ArrivalCase {
  const char* name;
  int level;
  const char* route;
  unsigned seed;
};

class ArrivalMatchTest : public HeadlessMatchTest, public ::testing::WithParamInterface<ArrivalCase> {
 protected:
  std::vector<json> PlayFirstMatch() const {
    const ArrivalCase& c = GetParam();
    return FirstMatch(HeadlessMatchTest::Play("--level " + std::to_string(c.level) + " --autoplay=" + c.route +
                                              " --seed " + std::to_string(c.seed) + " --seconds 125"));
  }
};

// Whoever arrives on a floor short of the final one, by whichever route, starts its team's
// bridge there at once: a bridge never started has no blockers and opens on its first pusher.
TEST_P(ArrivalMatchTest, EveryLeaderArrivingOnAFloorBelowTheFinalStartsItsBridgeThere) {
  const std::vector<json> events = PlayFirstMatch();
  const int floors = FloorCount(events);
  ASSERT_GT(floors, 2) << "a floor between the first and the final one";
  int arrivals = 0;
  bool playerArrivedByItsRoute = false;
  for (const json& event : events) {
    const std::string kind = event.value("kind", "");
    const bool climbed = kind == "leader_floor";
    if (!climbed && kind != "floor_changed") continue;
    const int floor = event.value("floor", -1);
    const int team = event.value("team", -1);
    if (team == 0 && (climbed == (std::string(GetParam().route) == "tower"))) playerArrivedByItsRoute = true;
    if (floor + 1 == floors) continue;
    ++arrivals;
    EXPECT_TRUE(Has(events, "bridge_started", event.value("frame", -1), team, floor))
        << "team " << team << (climbed ? " climbed" : " walked") << " onto floor " << floor << " at "
        << event.value("t", 0.0) << " s without starting its bridge";
  }
  EXPECT_GT(arrivals, 0);
  EXPECT_TRUE(playerArrivedByItsRoute) << "the player never arrived by the " << GetParam().route;
}

// Humans thrown up the player's full wall wait on the floor above in its crowd; the
// leader's climb onto that floor wakes every one of them.
TEST_P(ArrivalMatchTest, HumansThrownUpAFullWallWaitAboveAndFollowTheLeaderThatClimbsThere) {
  if (std::string(GetParam().route) != "tower") GTEST_SKIP() << "the bridge route fills no wall";
  const std::vector<json> events = PlayFirstMatch();
  const int floors = FloorCount(events);
  int thrownBeforeTheClimb = 0;
  std::optional<json> woken;
  bool climbed = false;
  for (const json& event : events) {
    const std::string kind = event.value("kind", "");
    const int team = event.value("team", -1);
    const int floor = event.value("floor", -1);
    if (kind == "thrown_up") {
      EXPECT_TRUE(Has(events, "follower_waiting", event.value("frame", -1), team, floor) ||
                  Has(events, "follower_dropped", event.value("frame", -1), team, floor))
          << "a human of team " << team << " thrown onto floor " << floor << " is in no crowd";
      if (team == 0 && floor == 1 && !climbed) ++thrownBeforeTheClimb;
    }
    if (kind == "leader_floor" && team == 0 && floor == 1) climbed = true;
    if (kind == "followers_woken" && team == 0 && floor == 1 && !woken) woken = event;
  }
  ASSERT_TRUE(climbed) << "the player never climbed onto floor 1 of " << floors;
  ASSERT_GT(thrownBeforeTheClimb, 0) << "the player's wall threw nobody up before the climb";
  ASSERT_TRUE(woken) << "the climb woke nobody";
  EXPECT_EQ(woken->value("count", 0), thrownBeforeTheClimb);
}

INSTANTIATE_TEST_SUITE_P(Routes, ArrivalMatchTest,
                         ::testing::Values(ArrivalCase{"LevelTwoTower", 2, "tower", 2},
                                           ArrivalCase{"LevelThreeTower", 3, "tower", 7},
                                           ArrivalCase{"LevelThreeBridge", 3, "bridge", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bridge contest in the shipped match: at level 3 (two bridge floors of eight) the pilot
// leaves its followers at its bridge in batches, so the blockers still waiting answer its
// pushers and those the timer sends push the drum back between its steps forward. An
// answered blocker is traced with the pusher it answers: same frame, team and floor, and
// only while the pushers outnumber the blockers already out.
class BridgeContestTest : public HeadlessMatchTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(BridgeContestTest, ThePlayersPushersAreAnsweredAndTheDrumRollsBothWays) {
  const std::vector<json> events = HeadlessMatchTest::Play(
      "--level 3 --autoplay=bridge --seed " + std::to_string(GetParam()) + " --seconds 200");
  struct Contest {
    int pushers = 0;
    int blockersOut = 0;
    int answered = 0;
    int lastPusherFrame = -1;
    bool pushed = false;
    std::set<std::string> directions;
  };
  std::map<int, Contest> bridges;  // the player's, by floor
  bool opened = false;
  for (const json& event : events) {
    const std::string kind = event.value("kind", "");
    if (kind == "match_outcome") break;
    if (event.value("team", -1) != 0) continue;
    Contest& bridge = bridges[event.value("floor", -1)];
    if (kind == "pusher_added") {
      bridge.pushers = event.value("count", 0);
      bridge.lastPusherFrame = event.value("frame", -1);
    } else if (kind == "blocker_sent") {
      if (event.value("answer", false)) {
        ++bridge.answered;
        EXPECT_EQ(event.value("frame", -1), bridge.lastPusherFrame) << "an answer without its pusher: " << event.dump();
        EXPECT_LT(bridge.blockersOut, bridge.pushers) << "an answer to pushers not outnumbering the blockers";
      }
      ++bridge.blockersOut;
    } else if (kind == "pusher_arrived") {
      bridge.pushed = true;
    } else if (kind == "roll_step" && bridge.pushed) {
      bridge.directions.insert(event.value("direction", ""));
    } else if (kind == "bridge_opened") {
      opened = true;
      const int floor = event.value("floor", -1);
      SCOPED_TRACE("the bridge of floor " + std::to_string(floor));
      EXPECT_GT(bridges[floor].answered, 0) << "no blocker answered the player's pushers";
      EXPECT_EQ(bridges[floor].directions, (std::set<std::string>{"back", "forward"}))
          << "the drum did not roll both ways after the first pusher reached it";
    }
  }
  EXPECT_TRUE(opened) << "the player opened no bridge";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BridgeContestTest, ::testing::Values(1u, 2u));
struct OpeningCase {
  const char* name;
  int level;
  int batch;
};

class FirstFloorFreeHumansTest : public HeadlessMatchTest, public ::testing::WithParamInterface<OpeningCase> {};

// The first floor of the shipped match: its opening batch spread over about a second from
// 1.5 s after the floor starts, then one more every 2 s, while the pilot takes them.
TEST_P(FirstFloorFreeHumansTest, TheOpeningBatchComesAfterASecondAndAHalfThenOneEveryTwoSeconds) {
  constexpr double kFrameSlack = 0.05;
  constexpr size_t kTopUpsLookedAt = 5;
  const OpeningCase& c = GetParam();
  const std::vector<json> events =
      FirstMatch(Play("--level " + std::to_string(c.level) + " --autoplay --seed 1 --seconds 40"));
  std::optional<double> floorStart;
  std::vector<double> spawned;
  for (const json& event : events) {
    const std::string kind = event.value("kind", "");
    if (kind == "match_level" && !floorStart) floorStart = event["t"].get<double>();
    if (kind == "collectible_spawned" && event.value("floor", -1) == 0 && floorStart)
      spawned.push_back(event["t"].get<double>() - *floorStart);
  }
  ASSERT_TRUE(floorStart) << "the match never loaded";
  EXPECT_NEAR(spawned.front(), 1.5, kFrameSlack);
  // The top-up counts from the start of the batch, so its first falls at 2 s, inside it.
  const auto byBatchEnd = std::count_if(spawned.begin(), spawned.end(), [](double t) { return t <= 2.6; });
  EXPECT_EQ(byBatchEnd, c.batch + 1);
  std::vector<double> later;
  for (double t : spawned)
    if (t > 2.6) later.push_back(t);
  ASSERT_GE(later.size(), kTopUpsLookedAt);
  // Each top-up waits for the first frame past its 2 s, so each may come a frame late.
  EXPECT_NEAR(later[0], 4, 2 * kFrameSlack);
  for (size_t i = 1; i < kTopUpsLookedAt; ++i) EXPECT_NEAR(later[i] - later[i - 1], 2, kFrameSlack) << "top-up " << i;
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstFloorFreeHumansTest,
                         ::testing::Values(OpeningCase{"LevelOne", 1, 3}, OpeningCase{"LevelTwo", 2, 5},
                                           OpeningCase{"LevelThree", 3, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// The camera shake in the shipped match: the player's leader, steered straight up its own
// deck at level 1, runs into the closed bridge's drum, then backs off and runs at it again
// every 0.6 s. Each bump raises the stress signal; the camera shakes on the first and then
// at most once a second.
// A drag held from just after "GO!" that aims the leader from its stand at its own deck
// (its lane's bridge lies 1.5 units to the right of the stand, 21.5 units on); from 10.5 s
// it pulls back for 0.25 s out of every 0.6 s.
constexpr const char* kDragOntoTheDeck = R"([
  {"t": 4.0, "pointer": "down", "x": 540, "y": 1600},
  {"t": 4.1, "pointer": "move", "x": 554, "y": 1400},
  {"t": 10.5, "pointer": "move", "x": 554, "y": 1800}, {"t": 10.75, "pointer": "move", "x": 554, "y": 1400},
  {"t": 11.1, "pointer": "move", "x": 554, "y": 1800}, {"t": 11.35, "pointer": "move", "x": 554, "y": 1400},
  {"t": 11.7, "pointer": "move", "x": 554, "y": 1800}, {"t": 11.95, "pointer": "move", "x": 554, "y": 1400},
  {"t": 12.3, "pointer": "move", "x": 554, "y": 1800}, {"t": 12.55, "pointer": "move", "x": 554, "y": 1400},
  {"t": 12.9, "pointer": "move", "x": 554, "y": 1800}, {"t": 13.15, "pointer": "move", "x": 554, "y": 1400},
  {"t": 13.5, "pointer": "move", "x": 554, "y": 1800}, {"t": 13.75, "pointer": "move", "x": 554, "y": 1400},
  {"t": 14.0, "pointer": "up", "x": 554, "y": 1400}
])";
constexpr const char* kBumpRunSeconds = "15";
constexpr double kShakeIntervalSeconds = 1;

class BridgeBumpTest : public HeadlessMatchTest {};

TEST_F(BridgeBumpTest, RunningIntoTheClosedDrumShakesTheCameraAtMostOnceASecond) {
  std::vector<int> stressFrames;
  std::vector<json> shakes;
  std::ofstream(root_ / "drag.json") << kDragOntoTheDeck;
  const std::vector<json> events =
      Play("--level 1 --seed 1 --seconds " + std::string(kBumpRunSeconds) + " --script " + (root_ / "drag.json").string());
  for (const json& event : events) {
    const std::string kind = event.value("kind", "");
    if (kind == "stress") {
      EXPECT_EQ(event.value("team", -1), 0);
      EXPECT_EQ(event.value("bridgeTeam", -1), 0);
      stressFrames.push_back(event.value("frame", -1));
    }
    if (kind == "camera_shake") shakes.push_back(event);
  }
  ASSERT_FALSE(stressFrames.empty()) << "the leader never reached the drum";
  ASSERT_FALSE(shakes.empty());
  // The first bump shakes at once.
  EXPECT_EQ(shakes.front().value("frame", -1), stressFrames.front());
  for (size_t i = 1; i < shakes.size(); ++i)
    EXPECT_GT(shakes[i].value("t", 0.0) - shakes[i - 1].value("t", 0.0), kShakeIntervalSeconds);
  // The leader bumps again within a second of a shake, and those bumps are ignored.
  EXPECT_LT(shakes.size(), stressFrames.size());
}

}  // namespace
