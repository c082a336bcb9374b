// The sound of whole headless matches on the shipped assets, read through the trace: the
// sound switch flipped while the player's crowd stacks, the running loop heard while the
// player's leader runs, and each moment of a level-3 race heard (and felt) when it happens.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/json/json.h"

namespace {

namespace fs = std::filesystem;
using json = engine::Json;

// Runs the game binary headless and hands back its trace, up to the match outcome.
class MatchSoundTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "race_sound_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    binary_ = fs::read_symlink("/proc/self/exe").parent_path() / "race";
    ASSERT_TRUE(fs::exists(binary_)) << binary_ << " is not built";
  }
  void TearDown() override { fs::remove_all(root_); }

  void StorePrefs(const json& prefs) const { std::ofstream(root_ / "prefs.json") << prefs.dump(); }

  std::vector<json> PlayMatch(const std::string& flags, const std::string& script = "") const {
    std::string command = binary_.string() + " --headless " + flags + " --prefs " + (root_ / "prefs.json").string() +
                          " --trace " + (root_ / "trace.jsonl").string();
    if (!script.empty()) {
      std::ofstream(root_ / "script.json") << script;
      command += " --script " + (root_ / "script.json").string();
    }
    command += " >" + (root_ / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::vector<json> events;
    std::ifstream in(root_ / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      events.push_back(json::parse(line));
      if (events.back().value("kind", "") == "match_outcome") break;
    }
    return events;
  }

  static bool IsSound(const json& event, const char* clip) {
    return event.value("kind", "") == "sound" && event.value("clip", "") == clip;
  }

  fs::path root_;
  fs::path binary_;
};

// Taps on the sound button: off, and on again 0.2 s later, every half second through the
// match, so some taps land while the player's crowd stacks onto its wall (a burst of
// pops lasts about a second).
std::string SwitchSoundOffAndOnEveryHalfSecond() {
  constexpr double kFirstTap = 5, kLastTap = 120, kPeriod = 0.5, kOffFor = 0.2;
  json steps = json::array();
  for (double t = kFirstTap; t <= kLastTap; t += kPeriod) {
    steps.push_back({{"t", t}, {"action", "tap:SoundButton"}});
    steps.push_back({{"t", t + kOffFor}, {"action", "tap:SoundButton"}});
  }
  return steps.dump();
}

// A pop cut short by the switch used to come back as an endless loop at the music's
// volume, holding the effects source: no pop played again until the end music.
TEST_F(MatchSoundTraceTest, SwitchingSoundOffAndOnWhilePopsPlayLeavesLaterPopsAndNoStrayLoop) {
  // Long enough after a cut for the switch to be back on and a new pop asked for.
  constexpr double kLaterStackAfterCut = 1;
  const std::vector<json> events =
      PlayMatch("--level 5 --autoplay=tower --seed 7 --seconds 200", SwitchSoundOffAndOnEveryHalfSecond());
  double firstCutPop = -1;
  bool stackedLater = false;
  int popsAfterTheCut = 0;
  for (const json& event : events) {
    const std::string kind = event.value("kind", "");
    const double t = event.value("t", 0.0);
    if (kind == "sound_stop" && event.value("clip", "") == "pop" && firstCutPop < 0) firstCutPop = t;
    if (kind == "stacked" && event.value("team", -1) == 0 && firstCutPop >= 0 && t > firstCutPop + kLaterStackAfterCut)
      stackedLater = true;
    if (IsSound(event, "pop") && firstCutPop >= 0) {
      ++popsAfterTheCut;
      EXPECT_FALSE(event.value("loop", true)) << event.dump();
    }
    if (kind == "sound" && event.value("loop", false)) {
      const std::string clip = event.value("clip", "");
      EXPECT_TRUE(clip == "run" || clip == "backgroundMusic") << "a stray loop: " << event.dump();
    }
  }
  ASSERT_GE(firstCutPop, 0) << "no tap of the switch landed while a pop played";
  if (stackedLater) {
    EXPECT_GT(popsAfterTheCut, 0) << "the crowd stacked on after the switch cut a pop at " << firstCutPop
                                  << " s, silently";
  }
}

struct RunningMatchCase {
  const char* name;
  int level;
  const char* route;
  int seed;
};

void PrintTo(const RunningMatchCase& c, std::ostream* out) { *out << c.name; }

class RunningLoopTraceTest : public MatchSoundTraceTest, public ::testing::WithParamInterface<RunningMatchCase> {};

// Silence longer than this while the leader runs is a running loop that was dropped; a
// shorter one is the leader standing for a moment (a bump) before it sets off again.
constexpr double kLongestRunningSilence = 0.3;
// A leader trace line says the leader runs when it wants to and has moved since the last.
constexpr float kRunningSpeed = 1;
constexpr double kMovedSinceLastLine = 0.5;

// The loop used to be refused when the leader set off while a pop played (level 5, seed
// 2 by the tower): the leader then ran silent up to its wall.
TEST_P(RunningLoopTraceTest, TheRunningLoopPlaysWheneverThePlayersLeaderRuns) {
  const RunningMatchCase& c = GetParam();
  const std::vector<json> events = PlayMatch("--level " + std::to_string(c.level) + " --autoplay=" + c.route +
                                             " --seed " + std::to_string(c.seed) + " --seconds 200");
  bool playing = false, climbing = false, loopOn = false, silentWhileRunning = false;
  double silentSince = 0;
  std::vector<float> lastPosition;
  int runningLines = 0;
  const auto silenceEnds = [&](double t) {
    EXPECT_FALSE(silentWhileRunning && t - silentSince > kLongestRunningSilence)
        << "the leader ran without its loop from " << silentSince << " s to " << t << " s";
    silentWhileRunning = false;
  };
  for (const json& event : events) {
    const std::string kind = event.value("kind", "");
    const double t = event.value("t", 0.0);
    const bool player = event.value("team", -1) == 0;
    if (kind == "match_state") playing = event.value("state", "") == "Playing";
    if (IsSound(event, "run")) {
      silenceEnds(t);
      loopOn = true;
    }
    if (kind == "sound_stop" && event.value("clip", "") == "run") {
      loopOn = false;
      silentSince = t;
    }
    if (kind == "climb_started" && player) {
      silenceEnds(t);
      climbing = true;
    }
    if (kind == "climb_ended" && player) climbing = false;
    if (kind == "leader" && player) {
      const std::vector<float> at = event["position"].get<std::vector<float>>();
      const bool moved = !lastPosition.empty() &&
                         std::hypot(at[0] - lastPosition[0], at[2] - lastPosition[2]) >= kMovedSinceLastLine;
      lastPosition = at;
      if (!playing || climbing || !moved || event.value("speed", 0.0f) < kRunningSpeed) continue;
      ++runningLines;
      if (!loopOn) silentWhileRunning = true;
    }
  }
  EXPECT_GT(runningLines, 0) << "the player's leader never ran";
}

INSTANTIATE_TEST_SUITE_P(Matches, RunningLoopTraceTest,
                         ::testing::Values(RunningMatchCase{"Level1Tower", 1, "tower", 1},
                                           RunningMatchCase{"Level3Bridge", 3, "bridge", 7},
                                           RunningMatchCase{"Level5TowerSeed2", 5, "tower", 2},
                                           RunningMatchCase{"Level8Tower", 8, "tower", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Past the search screen of a level-3 start, then a drag held from the match's "GO!" that
// aims the player's leader from its stand at its own deck, into the closed drum.
constexpr const char* kSearchThenRunIntoTheDrum = R"([
  {"t": 3.0, "action": "tap:SearchButton"},
  {"t": 13.0, "pointer": "down", "x": 540, "y": 1600},
  {"t": 13.1, "pointer": "move", "x": 554, "y": 1400},
  {"t": 23.0, "pointer": "up", "x": 554, "y": 1400}
])";
// The same start, aiming the leader at its own empty wall instead; once it hangs on the
// wall the drag is pulled back down, so the climb ends where it began.
constexpr const char* kSearchThenUpTheEmptyWallAndDown = R"([
  {"t": 3.0, "action": "tap:SearchButton"},
  {"t": 13.0, "pointer": "down", "x": 540, "y": 1600},
  {"t": 13.1, "pointer": "move", "x": 520, "y": 1400},
  {"t": 19.0, "pointer": "move", "x": 540, "y": 1800},
  {"t": 23.0, "pointer": "up", "x": 540, "y": 1800}
])";
constexpr const char* kPilotByTheBridge = "--level 3 --seed 2 --seconds 200 --autoplay=bridge";
constexpr const char* kPilotByTheTower = "--level 3 --seed 2 --seconds 200 --autoplay=tower";
constexpr const char* kScriptedIntoTheDrum = "--level 3 --seed 1 --seconds 24";
constexpr const char* kScriptedOnTheWall = "--level 3 --seed 1 --seconds 24";

struct MomentCase {
  const char* name;
  const char* flags;
  const char* script;
  const char* when;      // the trace kind of the moment (the player's team's line)
  const char* whenHow;   // a value its "how" field must hold, or null
  const char* clip;      // what must sound, or null
  const char* haptic;    // what must be felt, or null
  double within;         // seconds after the moment the clip may come
  bool everyTime;        // each such moment sounds (streams sound at least once)
};

void PrintTo(const MomentCase& c, std::ostream* out) { *out << c.name; }

class RaceMomentTraceTest : public MatchSoundTraceTest, public ::testing::WithParamInterface<MomentCase> {};

TEST_P(RaceMomentTraceTest, TheMomentSoundsAndIsFeltWhenItHappens) {
  const MomentCase& c = GetParam();
  const std::vector<json> events = PlayMatch(c.flags, c.script ? c.script : "");
  std::vector<double> moments;
  for (const json& event : events) {
    if (event.value("kind", "") != c.when) continue;
    if (event.contains("team") && event.value("team", -1) != 0) continue;
    if (c.whenHow && event.value("how", "") != c.whenHow) continue;
    moments.push_back(event["t"].get<double>());
  }
  ASSERT_FALSE(moments.empty()) << "the match never had a " << c.when;
  // Trace times of one frame may differ by the fixed step's rounding.
  constexpr double kSameFrame = 0.02;
  const auto heardAfter = [&](double moment, const char* kind, const char* field, const char* value,
                              double window) {
    for (const json& event : events)
      if (event.value("kind", "") == kind && event.value(field, "") == value) {
        const double t = event["t"].get<double>();
        if (t >= moment - kSameFrame && t <= moment + window + kSameFrame) return true;
      }
    return false;
  };
  int heard = 0;
  for (double moment : moments) {
    if (c.clip) {
      const bool sounded = heardAfter(moment, "sound", "clip", c.clip, c.within);
      heard += sounded;
      if (c.everyTime) {
        EXPECT_TRUE(sounded) << c.clip << " missing after the " << c.when << " at " << moment << " s";
      }
    }
    if (c.haptic) {
      EXPECT_TRUE(heardAfter(moment, "haptic", "type", c.haptic, 0))
          << c.haptic << " tap missing at the " << c.when << " at " << moment << " s";
    }
  }
  if (c.clip) {
    EXPECT_GT(heard, 0) << "no " << c.clip;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Level3, RaceMomentTraceTest,
    ::testing::Values(
        MomentCase{"BlockersCrushed", kPilotByTheBridge, nullptr, "bridge_opened", nullptr, "kill", nullptr, 1, true},
        MomentCase{"PushersJoinTheDrum", kPilotByTheBridge, nullptr, "pusher_arrived", nullptr, "pusherJoin", nullptr,
                   0, false},
        MomentCase{"BridgeOpens", kPilotByTheBridge, nullptr, "bridge_rolled_over", nullptr, "openGate", "medium", 0,
                   true},
        MomentCase{"NewFloor", kPilotByTheBridge, nullptr, "floor_changed", nullptr, "arrive", "medium", 0, true},
        MomentCase{"ThrownUpAFullWall", kPilotByTheTower, nullptr, "thrown_up", nullptr, "throwUp", nullptr, 0, false},
        MomentCase{"ClimbStarts", kPilotByTheTower, nullptr, "climb_started", nullptr, "climbStart", nullptr, 0, true},
        MomentCase{"TopOfTheWall", kPilotByTheTower, nullptr, "climb_ended", "top", "climbTop", "medium", 0, true},
        MomentCase{"BackAtTheWallsFoot", kScriptedOnTheWall, kSearchThenUpTheEmptyWallAndDown, "climb_ended", "bottom",
                   "climbBack", nullptr, 0, true},
        MomentCase{"Overtaken", kPilotByTheTower, nullptr, "match_state", nullptr, "overtaken", nullptr, 200, false},
        MomentCase{"BumpIntoTheClosedDrum", kScriptedIntoTheDrum, kSearchThenRunIntoTheDrum, "stress", nullptr, "bump",
                   nullptr, 0, false},
        MomentCase{"ButtonTap", kScriptedIntoTheDrum, kSearchThenRunIntoTheDrum, "button", nullptr, "tap", nullptr, 0,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// The event clips of the race, none of which may sound with the switch off.
constexpr const char* kMomentClips[] = {"kill",      "pusherJoin", "throwUp", "climbStart", "climbTop",
                                        "climbBack", "arrive",     "bump",    "overtaken",  "tap"};

TEST_F(MatchSoundTraceTest, WithSoundAndVibrationSwitchedOffTheMomentsAreSilentAndNotFelt) {
  StorePrefs({{"Sound", 0}, {"Haptic", 0}});
  for (const char* flags : {kPilotByTheBridge, kPilotByTheTower}) {
    int dropped = 0;
    for (const json& event : PlayMatch(flags)) {
      if (event.value("kind", "") == "sound") {
        for (const char* clip : kMomentClips) EXPECT_NE(event.value("clip", ""), clip) << flags;
      }
      if (event.value("kind", "") == "haptic" && event.value("type", "") == "medium") {
        EXPECT_TRUE(event.value("dropped", false)) << event.dump();
        ++dropped;
      }
    }
    EXPECT_GT(dropped, 0) << "no firm tap was even asked for: " << flags;
  }
}

}  // namespace
