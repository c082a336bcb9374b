// The camera shake in the shipped match: the player's leader, steered straight up its own
// deck at level 1, runs into the closed bridge's drum again and again. Each bump raises the
// stress signal; the camera shakes on the first and then at most once a second.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A drag held from just after "GO!" that aims the leader from its stand at its own deck
// (its lane's bridge lies 1.5 units to the right of the stand, 21.5 units on).
constexpr const char* kDragOntoTheDeck = R"([
  {"t": 4.0, "pointer": "down", "x": 540, "y": 1600},
  {"t": 4.1, "pointer": "move", "x": 554, "y": 1400},
  {"t": 14.0, "pointer": "up", "x": 554, "y": 1400}
])";
constexpr const char* kBumpRunSeconds = "15";
constexpr double kShakeIntervalSeconds = 1;

class BridgeBumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "race_bump_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    binary_ = fs::read_symlink("/proc/self/exe").parent_path() / "race";
    ASSERT_TRUE(fs::exists(binary_)) << binary_ << " is not built";
  }
  void TearDown() override { fs::remove_all(root_); }

  std::vector<json> PlayDragScript() const {
    std::ofstream(root_ / "drag.json") << kDragOntoTheDeck;
    const fs::path trace = root_ / "trace.jsonl";
    const std::string command = binary_.string() + " --headless --level 1 --seed 1 --seconds " + kBumpRunSeconds +
                                " --prefs " + (root_ / "prefs.json").string() + " --script " +
                                (root_ / "drag.json").string() + " --trace " + trace.string() + " >" +
                                (root_ / "out.txt").string() + " 2>&1";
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

TEST_F(BridgeBumpTest, RunningIntoTheClosedDrumShakesTheCameraAtMostOnceASecond) {
  std::vector<int> stressFrames;
  std::vector<json> shakes;
  for (const json& event : PlayDragScript()) {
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
  // The leader keeps pressing on the drum, so some bumps fall inside the interval and are
  // ignored.
  EXPECT_LT(shakes.size(), stressFrames.size());
}

}  // namespace
