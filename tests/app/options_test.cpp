/*
 * Checks how command-line arguments become an Options value or an error text, without starting the
 * game. Two tables drive the tests: accepted argument lists, each with a function that inspects
 * the parsed options, and rejected ones, each with its exact error message. Both go through
 * ParseArgs, which builds the argc and argv that ParseOptions takes, and both settle which
 * alternative the returned variant holds before they read it. A last test looks for flags and
 * their value placeholders in the usage text.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace app {
namespace {

// Takes the list by value because the argv pointers refer to the characters of these strings,
// which live only until the return; the result must therefore not point into them. Unlike the argv
// of main, the array has no null pointer at its end, so the parser has to stop by argc.
ParseResult ParseArgs(std::vector<std::string> args) {
    // Stands in the place of the program name, which the parser must skip: read as an argument,
    // "game" would be refused like "level2" below. It is inserted before any pointer is taken,
    // since inserting moves the strings.
    args.insert(args.begin(), "game");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

struct AcceptedCase {
    const char* name;
    std::vector<std::string> args;
    // A function rather than an expected Options value, so each case checks just the fields it is
    // about.
    std::function<void(const Options&)> check;
};

class OptionsAcceptedTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(OptionsAcceptedTest, Parses) {
    const ParseResult result = ParseArgs(GetParam().args);
    // Null when the variant holds Options, which is the outcome wanted here.
    const auto* error = std::get_if<std::string>(&result);
    // The streamed message is evaluated only when the assertion fails, so the null pointer is not
    // dereferenced on success. Being fatal, it also keeps std::get below from throwing on an error
    // result.
    ASSERT_EQ(error, nullptr) << *error;
    GetParam().check(std::get<Options>(result));
}

// LargestSeed is 2^64 - 1, the top of the unsigned 64-bit range; SeedOverflow in the rejected
// table is one more. A value joined with "=" may begin with dashes, whereas MissingValueBeforeFlag
// shows that a separate word like "--headless" is not taken as a value.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsAcceptedTest,
    ::testing::Values(
        AcceptedCase{"NoFlagsGiveDefaults", {},
                     [](const Options& o) {
                         EXPECT_FALSE(o.headless);
                         // Each of these is empty until its flag is given, so a caller can tell
                         // "not given" from any real value. The port differs: it has a default.
                         EXPECT_FALSE(o.level || o.seed || o.frames || o.seconds || o.prefs || o.trace);
                         EXPECT_EQ(o.port, 8080);
                     }},
        AcceptedCase{"HeadlessRun",
                     {"--headless", "--level", "3", "--seed", "42", "--frames", "120", "--trace", "t.jsonl"},
                     [](const Options& o) {
                         EXPECT_TRUE(o.headless);
                         EXPECT_EQ(o.level, 3);
                         EXPECT_EQ(o.seed, 42u);
                         EXPECT_EQ(o.frames, 120);
                         EXPECT_EQ(o.trace, std::filesystem::path("t.jsonl"));
                     }},
        AcceptedCase{"EqualsForm",
                     {"--level=2", "--seconds=2.5", "--prefs=p.json", "--assets=../a", "--script=s.json",
                      "--screenshot=shot.png"},
                     [](const Options& o) {
                         EXPECT_EQ(o.level, 2);
                         // EXPECT_DOUBLE_EQ compares plain doubles, so the optional has to be
                         // unwrapped, unlike in the EXPECT_EQ lines.
                         EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
                         EXPECT_EQ(o.prefs, std::filesystem::path("p.json"));
                         EXPECT_EQ(o.assets, std::filesystem::path("../a"));
                         EXPECT_EQ(o.script, std::filesystem::path("s.json"));
                         EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));
                     }},
        AcceptedCase{"LargestSeed", {"--seed", "18446744073709551615"},
                     [](const Options& o) { EXPECT_EQ(o.seed, 18446744073709551615u); }},
        AcceptedCase{"ValueAfterEqualsMayStartWithDashes", {"--trace=--odd"},
                     [](const Options& o) { EXPECT_EQ(o.trace, std::filesystem::path("--odd")); }},
        AcceptedCase{"Switches", {"--autoplay", "--web", "--port", "9000", "--help"},
                     [](const Options& o) {
                         EXPECT_TRUE(o.autoplay);
                         EXPECT_TRUE(o.web);
                         EXPECT_TRUE(o.help);
                         EXPECT_EQ(o.port, 9000);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectedCase {
    const char* name;
    std::vector<std::string> args;
    // Compared as a whole, so a change to the wording of a message or to a range limit must be
    // made here too.
    const char* expectedError;
};

class OptionsRejectedTest : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(OptionsRejectedTest, ErrorNamesTheFlag) {
    const ParseResult result = ParseArgs(GetParam().args);
    // Fatal, because std::get below would throw if the arguments had been accepted.
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), GetParam().expectedError);
}

// For a joined unknown flag only the part before "=" is reported. A word with a single dash, as in
// "--level -3", does count as the value and fails on the range instead. An empty value after "="
// is reported as got '', not as missing. GivenTwice mixes both forms, so repeats are recognized by
// flag and not by spelling.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsRejectedTest,
    ::testing::Values(
        RejectedCase{"UnknownFlag", {"--speed", "2"}, "unknown flag '--speed'"},
        RejectedCase{"UnknownFlagWithValue", {"--speed=2"}, "unknown flag '--speed'"},
        RejectedCase{"SingleDash", {"-h"}, "unexpected argument '-h'"},
        RejectedCase{"Positional", {"level2"}, "unexpected argument 'level2'"},
        RejectedCase{"MissingValueAtEnd", {"--level"}, "--level: missing value N"},
        RejectedCase{"MissingValueBeforeFlag", {"--trace", "--headless"}, "--trace: missing value FILE"},
        RejectedCase{"EmptyEqualsValue", {"--level="}, "--level: expected an integer from 1 to 999999, got ''"},
        RejectedCase{"EmptyPath", {"--prefs="}, "--prefs: expected a file path (not ending in '/'), got ''"},
        RejectedCase{"LevelZero", {"--level", "0"}, "--level: expected an integer from 1 to 999999, got '0'"},
        RejectedCase{"LevelNegative", {"--level", "-3"}, "--level: expected an integer from 1 to 999999, got '-3'"},
        RejectedCase{"LevelNotANumber", {"--level", "two"}, "--level: expected an integer from 1 to 999999, got 'two'"},
        RejectedCase{"LevelTrailingJunk", {"--level", "3x"}, "--level: expected an integer from 1 to 999999, got '3x'"},
        RejectedCase{"LevelOverflow", {"--level", "99999999999"},
                     "--level: expected an integer from 1 to 999999, got '99999999999'"},
        RejectedCase{"FramesZero", {"--frames=0"}, "--frames: expected an integer from 1 to 2147483647, got '0'"},
        RejectedCase{"SeedNegative", {"--seed", "-1"}, "--seed: expected an integer from 0 to 18446744073709551615, got '-1'"},
        RejectedCase{"SeedOverflow", {"--seed", "18446744073709551616"},
                     "--seed: expected an integer from 0 to 18446744073709551615, got '18446744073709551616'"},
        RejectedCase{"SecondsZero", {"--seconds", "0"}, "--seconds: expected a number of seconds greater than 0, got '0'"},
        RejectedCase{"SecondsNegative", {"--seconds=-1"}, "--seconds: expected a number of seconds greater than 0, got '-1'"},
        RejectedCase{"SecondsInfinite", {"--seconds", "inf"}, "--seconds: expected a number of seconds greater than 0, got 'inf'"},
        RejectedCase{"SecondsNaN", {"--seconds", "nan"}, "--seconds: expected a number of seconds greater than 0, got 'nan'"},
        RejectedCase{"SecondsLeadingSpace", {"--seconds", " 2"}, "--seconds: expected a number of seconds greater than 0, got ' 2'"},
        RejectedCase{"SecondsTrailingJunk", {"--seconds", "2s"}, "--seconds: expected a number of seconds greater than 0, got '2s'"},
        RejectedCase{"PortOutOfRange", {"--port", "70000"}, "--port: expected an integer from 1 to 65535, got '70000'"},
        RejectedCase{"SwitchWithValue", {"--headless=yes"}, "--headless: takes no value"},
        RejectedCase{"GivenTwice", {"--level", "2", "--level=3"}, "--level: given more than once"},
        RejectedCase{"FramesAndSeconds", {"--frames", "10", "--seconds", "1"},
                     "--frames and --seconds cannot be used together"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsUsageTest, ListsEveryFlag) {
    const std::string usage = Usage();
    // The placeholders are the same words the errors use: "--level N" here, "missing value N" in
    // the table above. They are searched as substrings, so the layout around them is free to
    // change.
    for (const char* flag : {"--headless", "--level N", "--seed N", "--frames N", "--seconds S", "--prefs FILE",
                             "--assets DIR", "--trace FILE", "--script FILE", "--screenshot FILE", "--autoplay",
                             "--help"}) {
        // Not fatal, so one run reports each flag that is absent.
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

}  // namespace
}  // namespace app
