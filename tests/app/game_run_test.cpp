// The game binary as tools and tests use it: flags in, exit code, report lines, trace and
// settings file out. Runs the `race` built next to this test binary on a small assets
// folder of its own.
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/json/json.h"

#include "app/run_output.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using json = engine::Json;

// The order of the list gives each scene its index, and the file name without .json gives its
// name: first is 0, second is 1. The expected reports below, such as "loaded scene 1 (second)" and
// "0 first, 1 second", depend on this order.
constexpr const char* kProject = R"({"scenes": ["first.json", "second.json"]})";
constexpr const char* kEmptyScene = R"({"objects": []})";

using run_output::ReadFile;
using run_output::RunResult;

// Creates missing parent folders and replaces an existing file, so a test can call it again to
// overwrite what SetUp wrote. The stream is a temporary that closes at the end of the statement,
// so the text is on file before the game starts.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

using run_output::Lines;
using run_output::Quote;

// GoogleTest builds a new fixture object for each test, so settings, traces and captured output
// are not carried from one test to the next. SetUp lays out a loadable project, a test then
// overwrites the file it cares about, and Run starts the game on the result.
class GameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(assets() / "settings/project.json", kProject);
    // A run started past the first scene publishes the tuning asset itself.
    WriteFile(assets() / "settings/GameSettings.json", R"({"type": "GameSettings"})");
    WriteFile(assets() / "scenes/first.json", kEmptyScene);
    WriteFile(assets() / "scenes/second.json", kEmptyScene);
    fs::create_directories(assets() / "sounds");
    // On Linux /proc/self/exe links to the running test program, so the game is found beside it
    // whatever the working directory is.
    binary_ = fs::read_symlink("/proc/self/exe").parent_path() / "race";
    // A fatal failure in SetUp makes GoogleTest skip the test body, so an unbuilt game gives this
    // message instead of confusing exit codes.
    ASSERT_TRUE(fs::exists(binary_)) << binary_ << " is not built";
  }

  fs::path assets() const { return root_ / "assets"; }
  fs::path file(const std::string& name) const { return root_ / name; }

  // Always headless, on this test's assets and settings file, unless the flags say otherwise.
  RunResult Run(const std::vector<std::string>& flags) const {
    // A test that brings its own assets folder must pass "--assets" as a separate element; the
    // joined form "--assets=DIR" would not match here and the default would be added as well. The
    // --prefs flag is added in each run, so tests change the settings by writing prefs.json.
    const bool ownAssets = std::find(flags.begin(), flags.end(), "--assets") != flags.end();
    std::string command = Quote(binary_.string()) + " --headless --prefs " + Quote(file("prefs.json").string());
    if (!ownAssets) command += " --assets " + Quote(assets().string());
    // std::system hands the text to a shell, so each flag is quoted to arrive as one argument. The
    // redirections added below stay outside the quotes because the shell itself must act on them.
    for (const std::string& flag : flags) command += " " + Quote(flag);
    const fs::path out = file("stdout.txt"), err = file("stderr.txt");
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    // Blocks until the game ends, so both output files are complete when they are read. A second
    // Run in the same test would overwrite them.
    const int status = std::system(command.c_str());
    // The value from std::system is a wait status, not the exit code: an exit with 2 has to be
    // unpacked by WEXITSTATUS. Anything but a normal exit becomes -1, which matches no expected
    // code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  }

  // Parses one JSON value per line. It reads a fixed name, so the test must first have called Run
  // with --trace set to file("trace.jsonl").
  std::vector<json> Trace() const {
    std::vector<json> events;
    for (const std::string& line : Lines(ReadFile(file("trace.jsonl")))) events.push_back(json::parse(line));
    return events;
  }

  TempFolder temp_;
  // Members are initialized in the order they are declared, so temp_ has to stay above root_,
  // which reads its path.
  fs::path root_ = temp_.path();
  fs::path binary_;
};

TEST_F(GameRunTest, HeadlessRunReportsSceneLoadAndFinalFrameAndTracesTheLoad) {
  const RunResult result = Run({"--frames", "120", "--trace", file("trace.jsonl").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("loaded scene 0 (first) at frame 0"), std::string::npos) << result.out;
  // Shows the default step of 1/60 s: 120 frames / 60 = 2 s of game time.
  EXPECT_NE(result.out.find("stopped at frame 120, game time 2 s"), std::string::npos) << result.out;

  const std::vector<json> events = Trace();
  ASSERT_FALSE(events.empty());
  int sceneLoads = 0;
  for (const json& event : events) {
    EXPECT_TRUE(event.contains("t") && event.contains("frame") && event.contains("kind")) << event;
    if (event["kind"] == "scene_load") {
      ++sceneLoads;
      EXPECT_EQ(event["index"], 0);
      EXPECT_EQ(event["frame"], 0);
    }
  }
  // The project lists two scenes, but a run loads only the starting one unless something asks for
  // another.
  EXPECT_EQ(sceneLoads, 1);
}

struct LimitCase {
  const char* name;
  std::vector<std::string> flags;
  // A piece of stdout to look for. The comma that ends the frame reports matters: without it
  // "stopped at frame 7" would also match a stop at frame 70.
  const char* report;
};

class GameRunLimitTest : public GameRunTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(GameRunLimitTest, StopsWhereAsked) {
  const RunResult result = Run(GetParam().flags);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find(GetParam().report), std::string::npos) << result.out;
}

// With 60 frames per second of game time, 0.5 s ends at frame 30 and the default 10 s at frame
// 600. The last two cases reach the same scene, once by name and once by index.
INSTANTIATE_TEST_SUITE_P(Table, GameRunLimitTest,
                         ::testing::Values(LimitCase{"Frames", {"--frames", "7"}, "stopped at frame 7,"},
                                           LimitCase{"Seconds", {"--seconds", "0.5"}, "stopped at frame 30,"},
                                           // Headless without a limit still ends, after 10 s.
                                           LimitCase{"DefaultTenSeconds", {}, "stopped at frame 600,"},
                                           LimitCase{"SceneByName", {"--frames", "1", "--scene", "second"},
                                                     "loaded scene 1 (second)"},
                                           LimitCase{"SceneByIndex", {"--frames", "1", "--scene", "1"},
                                                     "loaded scene 1 (second)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameRunTest, LevelIsStoredBeforeTheFirstSceneLoads) {
  // The file starts with another level and an unrelated key, so the test sees both that 2 becomes
  // 5 and that storing the level keeps the player's name.
  WriteFile(file("prefs.json"), R"({"playerName": "Ann", "levelCount": 2})");
  // The scene cannot load, so anything in the file was written before the load.
  WriteFile(assets() / "scenes/first.json", "{");
  const RunResult result = Run({"--level", "5"});
  EXPECT_EQ(result.exitCode, 1);
  const json stored = json::parse(ReadFile(file("prefs.json")));
  EXPECT_EQ(stored["levelCount"], 5);
  EXPECT_EQ(stored["playerName"], "Ann");
}

struct BrokenSceneCase {
  const char* name;
  const char* sceneText;
  const char* place;  // the JSON path the message must name
};

class GameRunBrokenSceneTest : public GameRunTest, public ::testing::WithParamInterface<BrokenSceneCase> {};

TEST_P(GameRunBrokenSceneTest, ExitsWithOneLineNamingTheFileAndPlace) {
  WriteFile(assets() / "scenes/first.json", GetParam().sceneText);
  const RunResult result = Run({"--frames", "10"});
  EXPECT_EQ(result.exitCode, 1);
  const std::vector<std::string> lines = Lines(result.err);
  // Fatal, because the checks below read lines[0], which does not exist when stderr is empty.
  ASSERT_EQ(lines.size(), 1u) << result.err;
  EXPECT_NE(lines[0].find("first.json"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().place), std::string::npos) << lines[0];
  EXPECT_EQ(result.out.find("loaded scene"), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameRunBrokenSceneTest,
    ::testing::Values(
        BrokenSceneCase{"UnknownComponentType",
                        R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})",
                        "objects[0].components[0].type"},
        BrokenSceneCase{"WrongValueType", R"({"objects": [{"name": 5}]})", "objects[0].name"},
        BrokenSceneCase{"Syntax", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "line 2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  std::vector<std::string> flags;
  // In the table below, 2 goes with command lines that cannot be carried out as written, and 1
  // with runs that fail on their surroundings, such as a missing folder, no window or a failed
  // write.
  int exitCode;
  const char* message;  // must appear on stderr
};

class GameRunFailureTest : public GameRunTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GameRunFailureTest, ExitsWithCodeAndMessage) {
  const RunResult result = Run(GetParam().flags);
  EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.out << result.err;
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
}

// The scene names in the second message come from kProject. /dev/full is a Linux device on which
// each write fails as if no space were left.
INSTANTIATE_TEST_SUITE_P(
    Table, GameRunFailureTest,
    ::testing::Values(
        FailureCase{"UnknownFlag", {"--fast"}, 2, "unknown flag '--fast'"},
        FailureCase{"UnknownScene", {"--scene", "third"}, 2, "the scenes are: 0 first, 1 second"},
        FailureCase{"ScreenshotWithoutFrame", {"--screenshot", "x.png"}, 2, "needs --frames"},
        FailureCase{"ScreenshotWithoutWindow", {"--frames", "1", "--screenshot", "x.png"}, 1, "no window"},
        FailureCase{"MissingAssets", {"--assets", "/nonexistent/assets"}, 1, "/nonexistent/assets"},
        // A full disk: the trace a tool asked for is incomplete, so the run failed.
        FailureCase{"TraceOnAFullDisk", {"--frames", "5", "--trace", "/dev/full"}, 1, "trace: writing /dev/full failed"}),
    [](const auto& info) { return std::string(info.param.name); });

class GameRunScriptTest : public GameRunTest {};

TEST_F(GameRunScriptTest, BrokenScriptNamesTheStep) {
  // The step has an x but no y, and the message must give its place in the array, [0], along with
  // the missing field.
  WriteFile(file("bad_script.json"), R"([{"t": 0, "pointer": "down", "x": 1}])");
  const RunResult result = Run({"--script", file("bad_script.json").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("bad_script.json: [0].y: missing"), std::string::npos) << result.err;
}

TEST_F(GameRunScriptTest, UnhandledActionIsAWarningAndTheRunGoesOn) {
  // At 60 frames per second 0.105 s is 6.3 frames: frame 6 is at 0.1 s, still too early, and frame
  // 7 is at about 0.117 s. The limit of 20 frames leaves room for the action to be reached.
  WriteFile(file("script.jsonl"), "{\"t\": 0.105, \"action\": \"win\"}\n");
  const RunResult result =
      Run({"--frames", "20", "--script", file("script.jsonl").string(), "--trace", file("trace.jsonl").string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("warning: script: nothing in this scene handles the action 'win'"), std::string::npos)
      << result.err;
  // Without this flag the checks inside the loop would pass unnoticed on a trace that has no
  // debug_action line.
  bool traced = false;
  for (const json& event : Trace()) {
    if (event["kind"] == "debug_action") {
      traced = true;
      EXPECT_EQ(event["name"], "win");
      EXPECT_EQ(event["handled"], false);
      EXPECT_EQ(event["frame"], 7);  // the first frame whose run time reaches 0.105 s
    }
  }
  EXPECT_TRUE(traced);
}

TEST_F(GameRunScriptTest, ScriptThatIsAFifoIsRefusedWithoutWaiting) {
  // Opening a FIFO for reading normally blocks until a writer opens it. Nobody writes to this one,
  // so a game that simply opened it would hang, and the test with it.
  ASSERT_EQ(mkfifo(file("script.json").c_str(), 0600), 0);
  const RunResult result = Run({"--frames", "5", "--script", file("script.json").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("script.json: is a FIFO (named pipe), expected a regular file"), std::string::npos)
      << result.err;
}

TEST_F(GameRunTest, PrefsOnAFifoAreLeftAloneAndTheRunGoesOn) {
  ASSERT_EQ(mkfifo(file("prefs.json").c_str(), 0600), 0);
  const RunResult result = Run({"--frames", "5", "--level", "3"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("prefs.json is a FIFO (named pipe), not a settings file"), std::string::npos) << result.err;
  // The --level flag gives the game something to store, so a FIFO still in place shows that it was
  // not replaced by a regular settings file.
  EXPECT_EQ(fs::symlink_status(file("prefs.json")).type(), fs::file_type::fifo);
}

TEST_F(GameRunTest, DamagedPrefsKeepTheLevelTheyStillShow) {
  // The text breaks off inside a key, so it is not valid JSON, but the levelCount pair before the
  // break is whole.
  WriteFile(file("prefs.json"), R"({"Sound": 0, "levelCount": 6, "playerNa)");
  const RunResult result = Run({"--frames", "5"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(json::parse(ReadFile(file("prefs.json")))["levelCount"], 6);
  // The damaged text must survive byte for byte under the second name, while prefs.json itself is
  // valid again.
  EXPECT_EQ(ReadFile(file("prefs.json.corrupt")), R"({"Sound": 0, "levelCount": 6, "playerNa)");
}

// The match reads the tuning asset the boot scene publishes; started on its own it must
// find it all the same.
TEST_F(GameRunTest, TheShippedMatchRunsWhenStartedWithoutTheBootScene) {
  // The shipped assets replace this test's own folder, so index 2 refers to their scene list and
  // not to kProject.
  const RunResult result = Run({"--assets", RACE_DEFAULT_ASSETS_DIR, "--scene", "match", "--level", "3", "--frames", "300"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("loaded scene 2 (match)"), std::string::npos) << result.out;
}

// A step so small the first frame would never end.
TEST_F(GameRunTest, TinyFixedStepIsRefusedNamingTheFile) {
  // Replaces the project from SetUp. Covering a single frame of 1/60 s would take about 1.7e28
  // steps of this size.
  WriteFile(assets() / "settings/project.json", R"({"scenes": ["first.json"], "fixedTimestep": 1e-30})");
  const RunResult result = Run({"--frames", "5"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("project.json"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("fixedTimestep"), std::string::npos) << result.err;
}

}  // namespace
