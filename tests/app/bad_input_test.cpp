// What a player or a designer can get wrong, played on the real binary with a copy of
// the shipped assets: each case is refused with one line, never a crash, a hang or a
// success.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace bad_input {
namespace {

namespace fs = std::filesystem;

// Far beyond any of these runs (each under a few seconds): a run still going then hangs.
constexpr const char* kHangLimit = "60";

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(RACE_DEFAULT_ASSETS_DIR, assets(), fs::copy_options::recursive);
    binary_ = fs::read_symlink("/proc/self/exe").parent_path() / "race";
    ASSERT_TRUE(fs::exists(binary_)) << binary_ << " is not built";
  }

  fs::path assets() const { return temp_ / "assets"; }
  fs::path file(const std::string& name) const { return temp_ / name; }

  // Headless on the copied assets; a run that outlives kHangLimit is killed (exit 124).
  RunResult Run(const std::string& flags) const {
    const fs::path out = file("stdout.txt"), err = file("stderr.txt");
    const std::string command = std::string("timeout ") + kHangLimit + " " + Quote(binary_.string()) +
                                " --headless --assets " + Quote(assets().string()) + " " + flags + " >" +
                                Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  }

  std::string Prefs() const { return " --prefs " + Quote(file("prefs.json").string()); }

  TempFolder temp_;
  fs::path binary_;
};

enum class Thing { Folder, Fifo };

struct ReplacedFileCase {
  const char* name;
  const char* file;  // under the assets folder
  Thing thing;
  const char* flags;  // what the run does to reach the file
};

class ReplacedFileTest : public BadInputTest, public ::testing::WithParamInterface<ReplacedFileCase> {};

// Every file the game reads is looked at before it is read: a folder, or a FIFO nobody
// writes to, is refused in one line naming it, and the run fails.
TEST_P(ReplacedFileTest, IsRefusedInOneLineNamingTheFile) {
  const fs::path replaced = assets() / GetParam().file;
  fs::remove(replaced);
  if (GetParam().thing == Thing::Folder) {
    fs::create_directory(replaced);
  } else {
    ASSERT_EQ(::mkfifo(replaced.c_str(), 0600), 0);
  }
  const RunResult result = Run(std::string(GetParam().flags) + Prefs());
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_EQ(lines.size(), 1u) << result.err;
  const std::string expected = std::string("is ") +
                               (GetParam().thing == Thing::Folder ? "a folder" : "a FIFO (named pipe)") +
                               ", expected a regular file";
  EXPECT_NE(lines[0].find(replaced.string() + ": "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];
}

constexpr const char* kMatch = "--level 1 --frames 30";
// The pilot presses the search button: the rivals' cards read their names.
constexpr const char* kFindingPlayers = "--level 2 --autoplay --seconds 8";

INSTANTIATE_TEST_SUITE_P(
    Table, ReplacedFileTest,
    ::testing::Values(ReplacedFileCase{"BootSceneFolder", "scenes/boot.json", Thing::Folder, kMatch},
                      ReplacedFileCase{"BootSceneFifo", "scenes/boot.json", Thing::Fifo, kMatch},
                      ReplacedFileCase{"MatchSceneFolder", "scenes/match.json", Thing::Folder, kMatch},
                      ReplacedFileCase{"ProjectFolder", "settings/project.json", Thing::Folder, kMatch},
                      ReplacedFileCase{"ProjectFifo", "settings/project.json", Thing::Fifo, kMatch},
                      ReplacedFileCase{"TuningAssetFifo", "settings/GameSettings.json", Thing::Fifo, kMatch},
                      ReplacedFileCase{"SoundRecipeFolder", "sounds/beep.json", Thing::Folder, kMatch},
                      ReplacedFileCase{"SoundRecipeFifo", "sounds/beep.json", Thing::Fifo, kMatch},
                      ReplacedFileCase{"AnimationFolder", "animations/human_run.json", Thing::Folder, kMatch},
                      ReplacedFileCase{"AnimationFifo", "animations/human_run.json", Thing::Fifo, kMatch},
                      ReplacedFileCase{"ModelFolder", "models/human.json", Thing::Folder, kMatch},
                      ReplacedFileCase{"ModelFifo", "models/human.json", Thing::Fifo, kMatch},
                      ReplacedFileCase{"TemplateFolder", "templates/Tower.json", Thing::Folder, kMatch},
                      ReplacedFileCase{"TemplateFifo", "templates/Tower.json", Thing::Fifo, kMatch},
                      ReplacedFileCase{"BotNamesFolder", "text/botNames.txt", Thing::Folder, kFindingPlayers},
                      ReplacedFileCase{"BotNamesFifo", "text/botNames.txt", Thing::Fifo, kFindingPlayers},
                      ReplacedFileCase{"PictureFifo", "pictures/hand.png", Thing::Fifo, kMatch}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedRunCase {
  const char* name;
  std::string flags;  // {dir} stands for the test's folder, here and in the message
  int exitCode;
  const char* message;
};

class RefusedRunTest : public BadInputTest, public ::testing::WithParamInterface<RefusedRunCase> {
 protected:
  std::string InFolder(std::string text) const {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, temp_.path().string());
    return text;
  }
};

// Set up before each run: a settings file holding the player's progress, a script, a
// link to the settings file and a FIFO.
TEST_P(RefusedRunTest, IsRefusedAndTheFilesAreKept) {
  const std::string prefs = R"({"levelCount": 4, "playerName": "Ann"})";
  std::ofstream(file("prefs.json")) << prefs;
  std::ofstream(file("script.json")) << R"([{"t": 0, "action": "win"}])";
  fs::create_symlink(file("prefs.json"), file("link.json"));
  ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
  const RunResult result = Run(InFolder(GetParam().flags));
  EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.out << result.err;
  ASSERT_FALSE(result.err.empty());
  EXPECT_NE(Lines(result.err).at(0).find(InFolder(GetParam().message)), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(file("saves")));
  EXPECT_FALSE(fs::exists(file("new.json")));
  EXPECT_EQ(ReadFile(file("prefs.json")), prefs);
  EXPECT_EQ(ReadFile(file("script.json")), R"([{"t": 0, "action": "win"}])");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedRunTest,
    ::testing::Values(
        RefusedRunCase{"TraceOnThePrefs", "--prefs {dir}/prefs.json --trace {dir}/prefs.json --frames 5", 2,
                       "--trace and --prefs name the same file ({dir}/prefs.json)"},
        RefusedRunCase{"TraceOnALinkToThePrefs", "--prefs {dir}/prefs.json --trace {dir}/link.json --frames 5", 2,
                       "--trace and --prefs name the same file"},
        RefusedRunCase{"TraceOnThePrefsByAnotherPath",
                       "--prefs {dir}/prefs.json --trace {dir}/../$(basename {dir})/prefs.json --frames 5", 2,
                       "--trace and --prefs name the same file"},
        RefusedRunCase{"TraceOnTheScript",
                       "--prefs {dir}/prefs.json --script {dir}/script.json --trace {dir}/script.json --frames 5", 2,
                       "--trace and --script name the same file"},
        RefusedRunCase{"NewPrefsAndTraceAlike", "--prefs {dir}/new.json --trace {dir}/./new.json --frames 5", 2,
                       "--trace and --prefs name the same file"},
        RefusedRunCase{"ScreenshotOnThePrefs", "--prefs {dir}/prefs.json --screenshot {dir}/link.json --frames 5", 2,
                       "--screenshot and --prefs name the same file"},
        RefusedRunCase{"PrefsEndingInASlash", "--prefs {dir}/saves/ --frames 5", 2,
                       "--prefs: expected a file path (not ending in '/')"},
        RefusedRunCase{"TraceOnAFifo", "--prefs {dir}/prefs.json --trace {dir}/fifo --frames 5", 1,
                       "trace: {dir}/fifo is a FIFO (named pipe), expected a regular file"},
        RefusedRunCase{"TraceOnAFolder", "--prefs {dir}/prefs.json --trace {dir} --frames 5", 1,
                       "is a folder, expected a regular file"},
        RefusedRunCase{"LevelPastTheLast", "--prefs {dir}/prefs.json --level 2147483647 --frames 5", 2,
                       "--level: expected an integer from 1 to 999999"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bad_input
