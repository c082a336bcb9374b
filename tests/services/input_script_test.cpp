/*
 * Tests the path of a scripted input file: text is parsed into steps sorted by time, and a player
 * hands them out as its clock advances. Parsing and loading return either a script or one error
 * string, so each test first checks which of the two it holds. Error texts are compared whole,
 * because they must lead a reader to the file and to the step or the line at fault. The player
 * tests feed in parsed scripts, so they rest on the parser working.
 */
#include "platform/services/script/input_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace engine {
namespace {

// Turns a parse error into a recorded test failure and gives back an empty script. ADD_FAILURE
// does not stop the test, so the caller runs on with no steps.
InputScript ParseOk(std::string_view text) {
    auto result = ParseInputScript(text, "script.json");
    if (const auto* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *error;
        return {};
    }
    return std::get<InputScript>(std::move(result));
}

// "pointer:down@1" / "action:win@2": compact enough to compare whole scripts at a glance.
std::string Describe(const ScriptStep& step) {
    if (const auto* pointer = std::get_if<PointerStep>(&step.input)) {
        const char* phase = pointer->phase == PointerPhase::Down ? "down" : pointer->phase == PointerPhase::Move ? "move" : "up";
        // Times are multiplied by ten and cut to a whole number, so 0.5 reads as 5 and 1 as 10; a
        // finer difference than a tenth does not show.
        return std::string("pointer:") + phase + "@" + std::to_string(static_cast<int>(step.time * 10));
    }
    // A step holds either a pointer or an action. std::get throws on any other kind, so a new kind
    // of step needs its own branch here.
    return "action:" + std::get<ActionStep>(step.input).name + "@" + std::to_string(static_cast<int>(step.time * 10));
}

std::vector<std::string> DescribeAll(const InputScript& script) {
    std::vector<std::string> out;
    for (const ScriptStep& step : script.steps) {
        out.push_back(Describe(step));
    }
    return out;
}

TEST(InputScriptTest, ArrayAndJsonLinesReadTheSame) {
    const InputScript array = ParseOk(R"([
        {"t": 0.5, "pointer": "down", "x": 540, "y": 1600.5},
        {"t": 1, "action": "tap:Play"}
    ])");
    // The same two steps, one object per line, with a Windows line end, an empty line, a line of
    // spaces and no final newline. Blank lines must not count as steps or as errors.
    const InputScript lines = ParseOk("{\"t\": 0.5, \"pointer\": \"down\", \"x\": 540, \"y\": 1600.5}\r\n\n"
                                      "  \n{\"t\": 1, \"action\": \"tap:Play\"}");
    EXPECT_EQ(DescribeAll(array), (std::vector<std::string>{"pointer:down@5", "action:tap:Play@10"}));
    EXPECT_EQ(DescribeAll(lines), DescribeAll(array));
    const auto& pointer = std::get<PointerStep>(array.steps[0].input);
    EXPECT_DOUBLE_EQ(pointer.x, 540.0);
    EXPECT_DOUBLE_EQ(pointer.y, 1600.5);
}

TEST(InputScriptTest, StepsAreSortedByTimeKeepingFileOrderForTies) {
    // Three steps share time 1 and must stay down, move, up as written. A sort that does not keep
    // the order of equal times could lift the pointer before it was pressed.
    const InputScript script = ParseOk(R"([
        {"t": 2, "action": "win"},
        {"t": 1, "pointer": "down", "x": 0, "y": 0},
        {"t": 1, "pointer": "move", "x": 5, "y": 0},
        {"t": 0, "action": "draw"},
        {"t": 1, "pointer": "up", "x": 5, "y": 0}
    ])");
    EXPECT_EQ(DescribeAll(script), (std::vector<std::string>{"action:draw@0", "pointer:down@10", "pointer:move@10",
                                                             "pointer:up@10", "action:win@20"}));
}

TEST(InputScriptTest, EmptyFileIsAnEmptyScript) {
    EXPECT_TRUE(ParseOk("").steps.empty());
    EXPECT_TRUE(ParseOk("[]").steps.empty());
}

// One faulty script and the exact error it must give. The name becomes part of the test's name, so
// it has to be unique in the table and made of letters, digits or underscores.
struct BrokenScript {
    const char* name;
    const char* text;
    const char* expectedError;
};

class InputScriptErrorTest : public ::testing::TestWithParam<BrokenScript> {};

TEST_P(InputScriptErrorTest, NamesTheFileAndThePlace) {
    const auto result = ParseInputScript(GetParam().text, "script.json");
    // Must be an ASSERT: std::get below throws when the script was wrongly accepted.
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), GetParam().expectedError);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptErrorTest,
    ::testing::Values(
        BrokenScript{"XNotANumber",
                     R"([{"t":0,"action":"win"},{"t":0,"action":"win"},{"t":0,"action":"win"},
                         {"t":1,"pointer":"down","x":"left","y":0}])",
                     "script.json: [3].x: expected a number, got \"left\""},
        BrokenScript{"MissingY", R"([{"t":1,"pointer":"up","x":1}])", "script.json: [0].y: missing, expected a number"},
        BrokenScript{"MissingTime", R"([{"action":"win"}])", "script.json: [0].t: missing, expected a number"},
        BrokenScript{"NegativeTime", R"([{"t":-1,"action":"win"}])", "script.json: [0].t: expected a time >= 0"},
        BrokenScript{"TimeAsText", R"([{"t":"1","action":"win"}])", "script.json: [0].t: expected a number, got \"1\""},
        BrokenScript{"BadPhase", R"([{"t":1,"pointer":"tap","x":0,"y":0}])",
                     "script.json: [0].pointer: expected one of \"down\", \"move\", \"up\", got \"tap\""},
        BrokenScript{"PhaseNotText", R"([{"t":1,"pointer":1,"x":0,"y":0}])", "script.json: [0].pointer: expected one of \"down\", \"move\", \"up\", got 1"},
        BrokenScript{"NeitherKind", R"([{"t":1}])",
                     "script.json: [0]: expected exactly one of \"pointer\" or \"action\""},
        BrokenScript{"BothKinds", R"([{"t":1,"action":"win","pointer":"up","x":0,"y":0}])",
                     "script.json: [0]: expected exactly one of \"pointer\" or \"action\""},
        BrokenScript{"EmptyAction", R"([{"t":1,"action":""}])", "script.json: [0].action: expected a non-empty action name"},
        BrokenScript{"Typo", R"([{"t":1,"action":"win","delay":2}])", "script.json: [0].delay: unknown field"},
        BrokenScript{"CoordinatesOnAction", R"([{"t":1,"action":"win","x":2}])", "script.json: [0].x: unknown field"},
        BrokenScript{"StepNotAnObject", R"([{"t":1,"action":"win"}, 5])",
                     "script.json: [1]: expected an object with \"t\" and \"pointer\" or \"action\""},
        BrokenScript{"ArraySyntax", R"([{"t":1,"action":"win"},])",
                     "script.json: line 1, column 25: syntax error while parsing value - unexpected ']'; "
                     "expected '[', '{', or a literal"},
        BrokenScript{"LineSyntax", "{\"t\":1,\"action\":\"win\"}\n\n{\"t\":2,\n",
                     "script.json: line 3, column 8: syntax error while parsing object key - unexpected end of "
                     "input; expected string literal"},
        BrokenScript{"ArraySyntaxOnLaterLine", "[\n  {\"t\": 1,\n   \"action\": }]",
                     "script.json: line 3, column 14: syntax error while parsing value - unexpected '}'; expected "
                     "'[', '{', or a literal"},
        BrokenScript{"SecondLineStepIndex", "{\"t\":1,\"action\":\"win\"}\n{\"t\":2,\"action\":7}\n",
                     "script.json: [1].action: expected a string, got 7"},
        BrokenScript{"TimeOfNothing", R"([{"t":null,"action":"win"}])", "script.json: [0].t: expected a number, got nothing"},
        BrokenScript{"PointerBesideAnActionOfNothing", R"([{"t":1,"pointer":"down","x":0,"y":0,"action":null}])",
                     "script.json: [0]: expected exactly one of \"pointer\" or \"action\""},
        BrokenScript{"ActionOfNothing", R"([{"t":1,"action":null}])", "script.json: [0].action: expected a string, got nothing"},
        BrokenScript{"UnknownFieldOnPointer", R"([{"t":1,"pointer":"up","x":0,"y":0,"z":0}])",
                     "script.json: [0].z: unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputScriptTest, LoadNamesTheMissingFile) {
    const TempFolder folder;
    const auto missing = folder / "no_such_script.json";
    const auto result = LoadInputScript(missing);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    // The prefix is the path as it was passed in, not just the file name.
    EXPECT_EQ(std::get<std::string>(result), missing.string() + ": does not exist");
}

// A script named by a pipe nobody writes to must not wait for a writer.
TEST(InputScriptTest, LoadRefusesAFifoWithoutWaiting) {
    const TempFolder folder;
    const std::filesystem::path fifo = folder / "script.json";
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, so its type
    // has to be found out before a plain open. If that order were lost, this test would hang
    // rather than fail.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto result = LoadInputScript(fifo);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), fifo.string() + ": is a FIFO (named pipe), expected a regular file");
}

TEST(InputScriptTest, LoadReportsErrorsUnderTheFileName) {
    const TempFolder folder;
    // The content fault is the table's MissingY with another prefix: loading passes the path on to
    // the parser as the name to report.
    const auto file = folder.Write("bad_script.json", R"([{"t": 1, "pointer": "down", "x": 1}])");
    const auto result = LoadInputScript(file);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), file.string() + ": [0].y: missing, expected a number");
}

TEST(InputScriptPlayerTest, DeliversEachStepOnceWhenItsTimeIsReached) {
    InputScriptPlayer player(ParseOk(R"([
        {"t": 0, "action": "start"},
        {"t": 0.5, "pointer": "down", "x": 0, "y": 0},
        {"t": 0.5, "pointer": "move", "x": 1, "y": 0},
        {"t": 1.0, "pointer": "up", "x": 1, "y": 0},
        {"t": 3.0, "action": "win"}
    ])"));
    std::vector<std::string> delivered;
    const auto record = [&delivered](const ScriptStep& step) { delivered.push_back(Describe(step)); };

    player.Advance(0.0, record);
    EXPECT_EQ(delivered, std::vector<std::string>{"action:start@0"});
    // Just short of 0.5, so the two steps at that time stay back.
    player.Advance(0.49, record);
    EXPECT_EQ(delivered.size(), 1u);
    // One large advance hands out what it passed over, in order, and a step whose time equals the
    // clock is due: the two at 0.5 and the one at 1.0 arrive together.
    player.Advance(1.0, record);
    EXPECT_EQ(delivered, (std::vector<std::string>{"action:start@0", "pointer:down@5", "pointer:move@5", "pointer:up@10"}));
    player.Advance(1.0, record);
    player.Advance(0.2, record);
    EXPECT_EQ(delivered.size(), 4u) << "nothing twice, and time going back replays nothing";
    // The step at 3.0 is still waiting, so the player is not done although the last calls
    // delivered nothing.
    EXPECT_FALSE(player.Finished());
    player.Advance(100.0, record);
    EXPECT_EQ(delivered.back(), "action:win@30");
    EXPECT_TRUE(player.Finished());
}

// The callback calls Advance on the same player. The player must move past a step before handing
// it out: otherwise "a" would be delivered again and again without end. The inner call delivers
// "b", and the outer one must then notice that nothing is left.
TEST(InputScriptPlayerTest, DeliverMayAdvanceAgainWithoutRepeats) {
    InputScriptPlayer player(ParseOk(R"([{"t": 0, "action": "a"}, {"t": 0, "action": "b"}])"));
    std::vector<std::string> delivered;
    // A std::function rather than a plain lambda, because the callback has to pass itself on by
    // name.
    std::function<void(const ScriptStep&)> record = [&](const ScriptStep& step) {
        delivered.push_back(std::get<ActionStep>(step.input).name);
        player.Advance(0.0, record);
    };
    player.Advance(0.0, record);
    EXPECT_EQ(delivered, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(player.Finished());
}

}  // namespace
}  // namespace engine
