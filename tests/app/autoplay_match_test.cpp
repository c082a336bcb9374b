// Whole level-1 matches played by the built-in pilot, by each route, on the shipped assets:
// the game binary runs headless and the trace says who won and how the player got there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Game seconds a level-1 match may take, countdown included.
constexpr const char* kMatchLimitSeconds = "125";
constexpr double kWinWithinSeconds = 120;

struct RouteCase {
  const char* name;
  const char* route;
  const char* mustSee;  // a trace kind only that route produces for the player
  unsigned seed;
};

class AutoplayMatchTest : public ::testing::TestWithParam<RouteCase> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "race_autoplay_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    binary_ = fs::read_symlink("/proc/self/exe").parent_path() / "race";
    ASSERT_TRUE(fs::exists(binary_)) << binary_ << " is not built";
  }
  void TearDown() override { fs::remove_all(root_); }

  std::vector<json> Play(const RouteCase& c) const {
    const fs::path trace = root_ / "trace.jsonl";
    const std::string command = binary_.string() + " --headless --level 1 --autoplay=" + c.route +
                                " --seed " + std::to_string(c.seed) + " --seconds " + kMatchLimitSeconds +
                                " --prefs " + (root_ / "prefs.json").string() + " --trace " + trace.string() +
                                " >" + (root_ / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::vector<json> events;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
    return events;
  }

  fs::path root_;
  fs::path binary_;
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

}  // namespace
