// What a player or a designer can get wrong, played on the real binary with a copy of
// the shipped assets: each case is refused with one line, never a crash, a hang or a
// success.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/json/json.h"

#include "app/run_output.h"
#include "temp_folder.h"

namespace bad_input {
namespace {

namespace fs = std::filesystem;
using json = engine::Json;

// Far beyond any of these runs (each under a few seconds): a run still going then hangs.
constexpr const char* kHangLimit = "60";

using run_output::ReadFile;
using run_output::RunResult;

using run_output::Lines;
using run_output::Quote;

// Gives each test its own copy of the assets in a temporary folder, runs the game on it as a
// separate process and hands back the exit code with both output streams. A test damages the copy
// or picks odd flags first, then calls Run, then judges the result. The parameterized fixtures
// below add only a table row to this, so the process handling lives here once. A crash or hang of
// the game shows up as an unexpected exit code and leaves the test process running.
class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests delete and rewrite files under assets(), so they work on a copy and the shipped
    // folder stays as it is for the next test.
    fs::copy(RACE_DEFAULT_ASSETS_DIR, assets(), fs::copy_options::recursive);
    // The link resolves to the running test binary, so the game is looked up beside it whatever
    // the working directory is.
    binary_ = fs::read_symlink("/proc/self/exe").parent_path() / "race";
    ASSERT_TRUE(fs::exists(binary_)) << binary_ << " is not built";
  }

  fs::path assets() const { return temp_ / "assets"; }
  fs::path file(const std::string& name) const { return temp_ / name; }

  // Headless on the copied assets; a run that outlives kHangLimit is killed (exit 124).
  RunResult Run(const std::string& flags) const {
    // The two streams go to separate files because the tests count the lines of stderr; anything
    // printed to stdout must not add to that count.
    const fs::path out = file("stdout.txt"), err = file("stderr.txt");
    // The paths are quoted but flags is pasted in raw, so the shell splits it into words and
    // expands it. The row TraceOnThePrefsByAnotherPath depends on this for its $(basename ...). A
    // path with spaces inside flags needs its own Quote, as Prefs() does.
    const std::string command = std::string("timeout ") + kHangLimit + " " + Quote(binary_.string()) +
                                " --headless --assets " + Quote(assets().string()) + " " + flags + " >" +
                                Quote(out.string()) + " 2>" + Quote(err.string());
    // std::system blocks until the command ends, so both output files are complete when they are
    // read back below.
    const int status = std::system(command.c_str());
    // The status is a wait status, not an exit code, and must be unpacked. If the shell did not
    // exit normally the result is -1, which matches no expected code in this suite.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  }

  // Starts with a space so that it can be appended straight to a flags string. The path lies in
  // the temporary folder, which keeps a run away from the player's real settings.
  std::string Prefs() const { return " --prefs " + Quote(file("prefs.json").string()); }

  TempFolder temp_;
  fs::path binary_;
};

// What takes the place of a regular file: both exist on disk, so a check for mere existence would
// let them through.
enum class Thing { Folder, Fifo };

// One row of the replaced-file table. The name becomes part of the test's name, so it must be
// unique in the table and made of letters and digits.
struct ReplacedFileCase {
  const char* name;
  const char* file;  // under the assets folder
  Thing thing;
  const char* flags;  // what the run does to reach the file
};

// Joins the fixture with a table row, so the test body can call Run and GetParam on the same
// object.
class ReplacedFileTest : public BadInputTest, public ::testing::WithParamInterface<ReplacedFileCase> {};

// Every file the game reads is looked at before it is read: a folder, or a FIFO nobody
// writes to, is refused in one line naming it, and the run fails.
TEST_P(ReplacedFileTest, IsRefusedInOneLineNamingTheFile) {
  const fs::path replaced = assets() / GetParam().file;
  // The original must go first, since mkfifo fails with EEXIST on a path that is already taken.
  fs::remove(replaced);
  if (GetParam().thing == Thing::Folder) {
    fs::create_directory(replaced);
  } else {
    // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here.
    // A game that opened it without looking would sit there until timeout ends it with 124, which
    // fails the check for exit code 1.
    ASSERT_EQ(::mkfifo(replaced.c_str(), 0600), 0);
  }
  const RunResult result = Run(std::string(GetParam().flags) + Prefs());
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  const std::vector<std::string> lines = Lines(result.err);
  // Stops the test unless there is exactly one line, because lines[0] is read below.
  ASSERT_EQ(lines.size(), 1u) << result.err;
  // For a folder this gives "is a folder, expected a regular file".
  const std::string expected = std::string("is ") +
                               (GetParam().thing == Thing::Folder ? "a folder" : "a FIFO (named pipe)") +
                               ", expected a regular file";
  // The colon and space after the path pin down where it ends, so a longer path that merely begins
  // the same way does not match.
  EXPECT_NE(lines[0].find(replaced.string() + ": "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];
}

// A short run is enough for the rows that use it: 30 frames of level 1 must already reach the
// replaced file.
constexpr const char* kMatch = "--level 1 --frames 30";
// The pilot presses the search button: the rivals' cards read their names.
constexpr const char* kFindingPlayers = "--level 2 --autoplay --seconds 8";

// The rows for the bot names need the longer piloted run, as those names are read only once the
// search for players is under way. The other rows fail within the short match. The lambda at the
// end takes each row's name, so a failure reads as BootSceneFifo instead of a bare index.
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

// One run that has to be refused because of its flags. In the table, clashing or out-of-range
// flags expect exit code 2, while a --trace target of the wrong kind expects 1.
struct RefusedRunCase {
  const char* name;
  std::string flags;  // {dir} stands for the test's folder, here and in the message
  int exitCode;
  const char* message;
};

// Adds the placeholder handling, needed because the table is built before any test has its
// temporary folder.
class RefusedRunTest : public BadInputTest, public ::testing::WithParamInterface<RefusedRunCase> {
 protected:
  std::string InFolder(std::string text) const {
    // Replaces one placeholder per round, 5 being the length of "{dir}", and searches again from
    // the start until none is left. It ends only because the folder's own path does not contain
    // the placeholder.
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, temp_.path().string());
    return text;
  }
};

// Set up before each run: a settings file holding the player's progress, a script, a
// link to the settings file and a FIFO.
TEST_P(RefusedRunTest, IsRefusedAndTheFilesAreKept) {
  // Held in a variable so that the very same bytes can be compared after the run.
  const std::string prefs = R"({"levelCount": 4, "playerName": "Ann"})";
  // The stream is a temporary, closed at the end of the statement, so the content is on disk
  // before the game starts.
  std::ofstream(file("prefs.json")) << prefs;
  std::ofstream(file("script.json")) << R"([{"t": 0, "action": "win"}])";
  // A second name for the same file: comparing the two flags as text would not notice that they
  // meet.
  fs::create_symlink(file("prefs.json"), file("link.json"));
  ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
  // The flags and the message both go through InFolder, so a row can quote the full path it
  // expects to be named.
  const RunResult result = Run(InFolder(GetParam().flags));
  EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.out << result.err;
  ASSERT_FALSE(result.err.empty());
  // Only the first line of stderr is compared here, whereas the file tables below and above demand
  // that it is the only one.
  EXPECT_NE(Lines(result.err).at(0).find(InFolder(GetParam().message)), std::string::npos) << result.err;
  // The rows PrefsEndingInASlash and NewPrefsAndTraceAlike name paths that do not exist yet. A
  // refused run must not leave them behind.
  EXPECT_FALSE(fs::exists(file("saves")));
  EXPECT_FALSE(fs::exists(file("new.json")));
  // Opening a file for writing would empty it, so unchanged bytes show that the refusal came
  // before any output was opened.
  EXPECT_EQ(ReadFile(file("prefs.json")), prefs);
  EXPECT_EQ(ReadFile(file("script.json")), R"([{"t": 0, "action": "win"}])");
}

// The same file is reached by an equal path, a link, a detour through the parent folder and a "./"
// prefix. In NewPrefsAndTraceAlike the file does not exist, so the clash has to be found without a
// file to look up. The level 2147483647 is the largest 32-bit signed integer: it still fits an int
// and must fail on the range, not on the conversion.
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

// The fields of the first component of that type in a scene or template, made if absent.
json& FieldsOf(json& node, const std::string& type) {
  // Walks the tree with its own stack instead of recursion. The node itself is examined before its
  // children, and the stack is popped from the back, so among siblings the later one is reached
  // first. Keep this in mind when a type occurs more than once in a file.
  std::vector<json*> pending{&node};
  while (!pending.empty()) {
    json& at = *pending.back();
    pending.pop_back();
    if (at.is_object()) {
      // value() yields "" for an object without a type, so contains() is what keeps such objects
      // from matching an empty type name.
      if (at.value("type", "") == type && at.contains("type")) {
        if (!at.contains("fields")) at["fields"] = json::object();
        // The result refers into the document passed in, so assigning to one of its fields edits
        // that document directly.
        return at["fields"];
      }
      for (auto& [key, value] : at.items()) pending.push_back(&value);
    } else if (at.is_array()) {
      for (auto& value : at) pending.push_back(&value);
    }
  }
  // A type missing from the asset ends the test with an error. Otherwise the edit would silently
  // do nothing and the run would be judged on intact data.
  throw std::runtime_error("no " + type + " here");
}

// The placement of the object with that id in a scene.
json& Placed(json& scene, const std::string& id) {
  // Looks only at the scene's top-level objects and does not descend into children, unlike
  // FieldsOf. The reference returned points into the scene, so edits through it stick.
  for (json& object : scene["objects"])
    if (object.value("id", "") == id) return object;
  throw std::runtime_error("no object " + id);
}

// Builds an array of equal references: Refs("floor0", 2) gives [{"ref": "floor0"}, {"ref":
// "floor0"}], and a count of 0 gives an empty array.
json Refs(const std::string& id, int count) {
  json refs = json::array();
  for (int i = 0; i < count; ++i) refs.push_back({{"ref", id}});
  return refs;
}

// One way to spoil a data file. The message is given in pieces so that a row can skip a part that
// depends on the shipped data, as TowerWithoutWalls does with the number of humans.
struct BrokenDataCase {
  const char* name;
  const char* file;  // under the assets folder; its JSON is changed by edit (null: removed)
  std::function<void(json&)> edit;
  const char* flags;
  std::vector<const char*> said;  // the one line says each of these
};

// Carries a row whose edit is applied to the test's own copy of the assets, so no row sees
// another's damage.
class BrokenDataTest : public BadInputTest, public ::testing::WithParamInterface<BrokenDataCase> {};

// A designer value or a scene that cannot make a match is refused before the match
// starts, in one line with the file, the place in it and what was expected; the run
// fails instead of playing a match that never ends or crashes.
TEST_P(BrokenDataTest, IsRefusedInOneLineNamingFilePlaceAndExpectation) {
  const fs::path edited = assets() / GetParam().file;
  // An empty std::function counts as false. The row with a null edit, NoBotNames, names a plain
  // text file, which could not go through the JSON parser anyway.
  if (GetParam().edit) {
    json document = json::parse(ReadFile(edited));
    GetParam().edit(document);
    // Writes over the file it was read from. The temporary stream closes here, before Run starts
    // the game, so the game sees the whole edited document.
    std::ofstream(edited) << document.dump(1);
  } else {
    fs::remove(edited);
  }
  const RunResult result = Run(std::string(GetParam().flags) + Prefs());
  // The exit code alone rules out the other endings: 0 would be a match played on bad data, and
  // 124 a run that had to be stopped.
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_EQ(lines.size(), 1u) << result.err;
  EXPECT_NE(lines[0].find(edited.string()), std::string::npos) << lines[0];
  // The pieces are searched for one by one, so neither their order nor the text between them is
  // checked.
  for (const char* piece : GetParam().said) EXPECT_NE(lines[0].find(piece), std::string::npos) << lines[0];
}

// Takes the array by value and moves it in, which spares a second copy of the large ones, such as
// the hundred thousand references below.
void SetFloors(json& scene, json floors) { FieldsOf(scene, "FloorManager")["floors"] = std::move(floors); }

// Each row changes one thing in otherwise shipped data, so the complaint can be traced to that
// change. Limits are often tried from outside on more than one side or scale: a team id of 99 and
// of -1 against the range 0 to 7, a crowd limit of 0 and of -1 against a minimum of 1. Several
// rows address parts by position, such as children[14] of Floor.json or objects[0] of boot.json,
// so reordering those files means adapting the rows and their messages.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenDataTest,
    ::testing::Values(
        BrokenDataCase{"NoFloors", "scenes/match.json", [](json& s) { SetFloors(s, json::array()); }, kMatch,
                       {".fields.floors: expected the floors in stage order", "got 0"}},
        BrokenDataCase{"OnlyTheFinalFloor", "scenes/match.json", [](json& s) { SetFloors(s, Refs("finalFloor", 1)); },
                       kMatch, {".fields.floors: expected the floors in stage order", "got 1"}},
        // The match's final floor is then not the stage's last.
        BrokenDataCase{"OneFloorAHundredTimes", "scenes/match.json", [](json& s) { SetFloors(s, Refs("floor0", 100)); },
                       kMatch, {".fields.finalFloor: expected the last floor of the stage"}},
        BrokenDataCase{"OneFloorTwiceBeforeTheFinal", "scenes/match.json",
                       [](json& s) {
                         // The final floor is right, so only the repeat is left to complain about.
                         // The message names index 1, where the repeat stands, and points back to
                         // index 0.
                         SetFloors(s, json::array({{{"ref", "floor0"}}, {{"ref", "floor0"}}, {{"ref", "finalFloor"}}}));
                       },
                       kMatch, {".fields.floors[1]: expected each floor once, got floors[0] again"}},
        BrokenDataCase{"FloorsOutOfOrder", "scenes/match.json",
                       [](json& s) {
                         // Each floor occurs once and the last is correct, which leaves the order
                         // as the only mistake, noticed at index 0.
                         SetFloors(s, json::array({{{"ref", "floor1"}}, {{"ref", "floor0"}}, {{"ref", "finalFloor"}}}));
                       },
                       kMatch, {".fields.floors[0]: expected the floor numbered 0"}},
        BrokenDataCase{"AHundredThousandFloors", "scenes/match.json",
                       [](json& s) { SetFloors(s, Refs("floor0", 100000)); }, kMatch,
                       {".fields.floors: expected an array of at most 4096 values, got 100000"}},
        BrokenDataCase{"NoTeams", "scenes/match.json", [](json& s) { FieldsOf(s, "MatchLineup")["teams"] = json::array(); },
                       kMatch, {".fields.teams: expected the teams of the match"}},
        BrokenDataCase{"TeamsOutOfOrder", "scenes/match.json",
                       [](json& s) { FieldsOf(s, "MatchLineup")["teams"] = json::array({{{"ref", "team1"}}}); }, kMatch,
                       {".fields.teams[0]: expected the team with id 0", "got the team with id 1"}},
        BrokenDataCase{"NoPlayerTeam", "scenes/match.json",
                       [](json& s) { FieldsOf(s, "MatchLineup")["playerTeam"] = nullptr; }, kMatch,
                       {".fields.playerTeam: expected the player's team (id 0), got nothing"}},
        BrokenDataCase{"PlayerTeamIsABot", "scenes/match.json",
                       [](json& s) { FieldsOf(s, "MatchLineup")["playerTeam"] = {{"ref", "team2"}}; }, kMatch,
                       {".fields.playerTeam: expected the player's team (id 0), got the team with id 2"}},
        BrokenDataCase{"PlayerTeamId99", "scenes/match.json",
                       [](json& s) { Placed(s, "team0")["overrides"]["Team.id"] = 99; }, kMatch,
                       {"overrides.Team.id: expected a number from 0 to 7, got 99"}},
        BrokenDataCase{"PlayerTeamIdMinusOne", "scenes/match.json",
                       [](json& s) { Placed(s, "team0")["overrides"]["Team.id"] = -1; }, kMatch,
                       {"overrides.Team.id: expected a number from 0 to 7, got -1"}},
        BrokenDataCase{"FinalFloorNotLast", "scenes/match.json",
                       [](json& s) { FieldsOf(s, "MatchLineup")["finalFloor"] = {{"ref", "floor1"}}; }, kMatch,
                       {".fields.finalFloor: expected the last floor of the stage"}},
        BrokenDataCase{"EmptyMatchScene", "scenes/match.json", [](json& s) { s = json::object(); }, kMatch,
                       {": objects: expected an object with a LevelManager"}},
        BrokenDataCase{"NoMatchLineup", "scenes/match.json",
                       [](json& s) {
                         // Relies on the MatchLineup being a component of the scene's first
                         // object; elsewhere it would survive the filter.
                         json& hub = s["objects"][0]["components"];
                         // The components to keep are copied to a new array and assigned back
                         // through the reference, so nothing is erased from the array while it is
                         // being walked.
                         json kept = json::array();
                         for (const json& component : hub)
                           if (component["type"] != "MatchLineup") kept.push_back(component);
                         hub = kept;
                       },
                       kMatch, {": objects: expected a MatchLineup (the match's stage and teams), got none"}},
        // The floors set their towers' capacities over the template's.
        BrokenDataCase{"TowerCapacityZero", "templates/Floor.json",
                       [](json& f) { f["children"][14]["overrides"]["Tower.capacity"] = 0; }, kMatch,
                       {"children[14].overrides.Tower.capacity: expected a number from 1 to 100, got 0"}},
        BrokenDataCase{"TowerCapacityAMillion", "templates/Floor.json",
                       [](json& f) { f["children"][14]["overrides"]["Tower.capacity"] = 1000000; }, kMatch,
                       {"children[14].overrides.Tower.capacity: expected a number from 1 to 100, got 1000000"}},
        BrokenDataCase{"TowerWithoutWalls", "templates/Tower.json",
                       [](json& t) { FieldsOf(t, "Tower")["walls"] = json::array(); }, kMatch,
                       {"fields.walls: expected a wall segment for each of the ", " humans of its capacity, got 0"}},
        BrokenDataCase{"BridgeCapacityNegative", "templates/Bridge.json",
                       [](json& t) { FieldsOf(t, "Bridge")["capacity"] = -1; }, kMatch,
                       {"fields.capacity: expected a number from 1 to 100, got -1"}},
        // A player's leader without speed never reaches a bridge: no outcome ever.
        BrokenDataCase{"LeaderWithoutSpeed", "templates/PlayerTeam.json",
                       [](json& t) { FieldsOf(t, "Leader")["maximumMovementSpeed"] = 0; }, kMatch,
                       {"maximumMovementSpeed: expected a number from 0.5 to 50, got 0"}},
        // Followers aiming at 1e30 units a second leave the physics with a non-finite velocity.
        BrokenDataCase{"FollowersFasterThanPhysics", "templates/Runner.json",
                       [](json& t) { FieldsOf(t, "Follower")["followSpeed"] = 1e30; }, kMatch,
                       {"followSpeed: expected a number from 0.1 to 50, got 1e+30"}},
        // The win's confetti would allocate two billion pieces a second and abort.
        BrokenDataCase{"ConfettiPastWhatCanBeMade", "templates/MatchUI.json",
                       [](json& t) { FieldsOf(t, "ConfettiRain")["piecesPerSecond"] = 2000000000; }, kMatch,
                       {"piecesPerSecond: expected a number from 0 to 1000, got 2000000000"}},
        // A rival card numbered past the teams would grow the found rivals to that size.
        BrokenDataCase{"RivalCardPastTheTeams", "scenes/finding_players.json",
                       [](json& s) { FieldsOf(s, "IdentityUI")["rival"] = 2000000000; }, kFindingPlayers,
                       {"rival: expected a number from 0 to 7, got 2000000000"}},
        BrokenDataCase{"CrowdLimitMinusOne", "settings/GameSettings.json", [](json& a) { a["fields"]["crowdLimit"] = -1; },
                       kMatch, {"fields.crowdLimit: expected a number from 1 to 1000, got -1"}},
        BrokenDataCase{"CrowdLimitZero", "settings/GameSettings.json", [](json& a) { a["fields"]["crowdLimit"] = 0; },
                       kMatch, {"fields.crowdLimit: expected a number from 1 to 1000, got 0"}},
        BrokenDataCase{"FixedStepHalfASecond", "settings/project.json", [](json& p) { p["fixedTimestep"] = 0.5; }, kMatch,
                       {"fixedTimestep: expected a number of seconds from 0.0001 to 0.05, got 0.5"}},
        BrokenDataCase{"FixedStepTenSeconds", "settings/project.json", [](json& p) { p["fixedTimestep"] = 10; }, kMatch,
                       {"fixedTimestep: expected a number of seconds from 0.0001 to 0.05, got 10"}},
        BrokenDataCase{"FixedStepHuge", "settings/project.json", [](json& p) { p["fixedTimestep"] = 1e30; }, kMatch,
                       {"fixedTimestep: expected a number of seconds from 0.0001 to 0.05, got 1e+30"}},
        BrokenDataCase{"NoScenes", "settings/project.json", [](json& p) { p["scenes"] = json::array(); }, kMatch,
                       {": scenes: expected the scene files in build order", "got none"}},
        BrokenDataCase{"BootWithoutSettings", "scenes/boot.json", [](json& b) { b["objects"].erase(0); }, kMatch,
                       {"objects[0].components[0].fields: expected a Settings object beside it carrying the tuning asset"}},
        BrokenDataCase{"BootSettingsWithoutFields", "scenes/boot.json",
                       [](json& b) { b["objects"][0]["components"][0].erase("fields"); }, kMatch,
                       {"objects[0].components[0].fields._settings: expected the tuning asset"}},
        BrokenDataCase{"FiftyThousandObjects", "scenes/boot.json",
                       [](json& b) {
                         // Appends far more objects than the limit of 4096. Indexes start at 0, so
                         // objects[4096] in the message is the 4097th object, the first one too
                         // many.
                         for (int i = 0; i < 50000; ++i) b["objects"].push_back({{"name", "Extra"}});
                       },
                       kMatch, {": objects[4096]: more than 4096 objects in one file"}},
        BrokenDataCase{"BrokenSoundRecipe", "sounds/beep.json", [](json& r) { r = json::array({1}); }, kMatch,
                       {"sounds/beep.json: expected an object of fields, got [1]"}},
        BrokenDataCase{"NoBotNames", "text/botNames.txt", nullptr, kFindingPlayers, {": does not exist"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A project whose scene list stops short of the match: the game is sent there after the
// boot scene and stops, instead of sitting on the boot scene.
TEST_F(BadInputTest, AProjectWithoutTheMatchSceneStopsWhenSentThere) {
  // This case stands outside the table because its message names a build index instead of the
  // edited file, which the table's test insists on.
  const fs::path project = assets() / "settings/project.json";
  json document = json::parse(ReadFile(project));
  // Keeps the entries with index 0 and 1. The match is at build index 2, one past the end of the
  // shortened list, while the boot scene still loads.
  document["scenes"] = json::array({document["scenes"][0], document["scenes"][1]});
  std::ofstream(project) << document.dump(1);
  // The level flag is what sends the game to the match scene; 30 frames have to be enough to get
  // there and fail.
  const RunResult result = Run(std::string(kMatch) + Prefs());
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_EQ(lines.size(), 1u) << result.err;
  // Both numbers follow from the edit above: index 2 was asked for and 2 scenes are left in the
  // list.
  EXPECT_NE(lines[0].find("no scene with build index 2 in the project settings (it lists 2)"), std::string::npos)
      << lines[0];
}

}  // namespace
}  // namespace bad_input
