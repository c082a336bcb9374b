/*
 * Checks the event trace, which writes one JSON object per line to a file or hands events to a
 * capture list. Trace is static, so the open file, the clock and the capture outlive a test unless
 * the fixture resets them. Tests open a file or set a capture, send events, then read the lines or
 * the list back. They cover the form of a line, the rules for fields, and what callers learn when
 * the file cannot be opened or written.
 */
#include "platform/base/trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/json/json.h"

#include "platform/base/debug_log.h"
#include "temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Opens the file on its own, so it also works while the trace still has it open. A file that
// cannot be opened gives no lines.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class TraceTest : public ::testing::Test {
protected:
    // The clock and the capture may refer to locals of the test that has just ended, so both must
    // go before another event is sent. The file is closed here while its folder still exists, as
    // members are destroyed after TearDown.
    void TearDown() override {
        Trace::Close();
        Trace::SetClock({});
        Trace::CaptureForTests(nullptr);
    }
    TempFolder folder_;
    // Built from folder_, so it must stay declared after it.
    fs::path file_ = folder_ / "trace.jsonl";
};

TEST_F(TraceTest, EachEventIsOneFlushedLineStartingWithTimeFrameAndKind) {
    ASSERT_TRUE(Trace::Open(file_));
    double time = 0.5;
    // Holds time by reference: assigning to the local moves the clock for the next event.
    Trace::SetClock([&time] { return std::pair<double, long long>{time, 30}; });
    Trace::Event("sceneLoaded", {{"index", 0}, {"name", "Boot"}});
    time = 1.25;
    Trace::Event("outcome");

    // Read while still open: a crash right now must not lose these lines.
    const std::vector<std::string> lines = ReadLines(file_);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"t":0.5,"frame":30,"kind":"sceneLoaded","index":0,"name":"Boot"})");
    EXPECT_EQ(lines[1], R"({"t":1.25,"frame":30,"kind":"outcome"})");
}

TEST_F(TraceTest, WithoutAClockTimeAndFrameAreZero) {
    std::vector<engine::Json> events;
    Trace::CaptureForTests(&events);
    Trace::Event("haptic", {{"pattern", "light"}});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (engine::Json{{"t", 0.0}, {"frame", 0}, {"kind", "haptic"}, {"pattern", "light"}}));
}

TEST_F(TraceTest, FieldsCannotOverrideTimeFrameOrKind) {
    std::vector<engine::Json> events;
    Trace::CaptureForTests(&events);
    Trace::SetClock([] { return std::pair<double, long long>{2.0, 7}; });
    // The caller's t, frame and kind are dropped in favour of the real ones, while clip passes
    // through.
    Trace::Event("sound", {{"t", 99}, {"frame", 99}, {"kind", "fake"}, {"clip", "pop"}});
    // A bare value in place of a field list is stored under the name "value".
    Trace::Event("count", 3);
    EXPECT_EQ(events[0], (engine::Json{{"t", 2.0}, {"frame", 7}, {"kind", "sound"}, {"clip", "pop"}}));
    EXPECT_EQ(events[1]["value"], 3);
}

// A field refers to what its call site holds and is written when the event is: each kind
// of value must come out as the JSON library writes the same value.
TEST_F(TraceTest, EachKindOfFieldIsWrittenAsTheJsonOfItsValue) {
    std::vector<engine::Json> events;
    Trace::CaptureForTests(&events);
    const std::vector<int> capacities{1, 3};
    const engine::Json nested{{"decision", "Collect"}, {"need", 4}};
    const std::string name = "a player name longer than a short string";
    const struct {
        const char* what;
        TraceValue value;
        engine::Json expected;
    } cases[] = {
        {"nothing", nullptr, nullptr},
        {"a flag", true, true},
        {"a negative integer", -3, -3},
        {"a large count", std::size_t{1} << 40, std::size_t{1} << 40},
        {"a float, widened as the library widens it", 0.1f, 0.1f},
        {"a double", 0.1, 0.1},
        {"a literal", "light", "light"},
        {"a string", name, name},
        {"a point", Vector3{1.5f, -2, 0.25f}, engine::Json{1.5f, -2.0f, 0.25f}},
        {"a list", capacities, capacities},
        {"a JSON value", nested, nested},
    };
    for (const auto& c : cases) {
        Trace::Event("field", {{"value", c.value}});
        ASSERT_FALSE(events.empty()) << c.what;
        // Comparing the written text shows differences in digits: 0.1f widened to a double is not
        // 0.1, and each must keep its own form.
        EXPECT_EQ(events.back()["value"].dump(), c.expected.dump()) << c.what;
    }
}

TEST_F(TraceTest, FieldsComeInTheOrderOfTheirNamesAndANameGivenTwiceKeepsItsFirstValue) {
    ASSERT_TRUE(Trace::Open(file_));
    // After the fixed t, frame and kind come floor, speed and team, sorted by name; team keeps 2
    // and the later 9 is dropped.
    Trace::Event("leader", {{"team", 2}, {"speed", 1.5}, {"floor", 0}, {"team", 9}});
    const std::vector<std::string> lines = ReadLines(file_);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], R"({"t":0.0,"frame":0,"kind":"leader","floor":0,"speed":1.5,"team":2})");
}

TEST_F(TraceTest, RecordingOnlyWhileAFileOrACaptureTakesTheEvents) {
    EXPECT_FALSE(Trace::IsRecording());
    ASSERT_TRUE(Trace::Open(file_));
    EXPECT_TRUE(Trace::IsRecording());
    Trace::Close();
    EXPECT_FALSE(Trace::IsRecording());
    std::vector<engine::Json> events;
    Trace::CaptureForTests(&events);
    EXPECT_TRUE(Trace::IsRecording());
    Trace::CaptureForTests(nullptr);
    // With neither a file nor a capture the event is dropped, and the list that was detached must
    // not grow.
    Trace::Event("unseen", {{"team", 1}});
    EXPECT_TRUE(events.empty());
}

TEST_F(TraceTest, OpenFailureReturnsFalseAndLogsTheFile) {
    // The parent folder is never made, so the file cannot be created.
    const fs::path unwritable = folder_ / "no_such_folder" / "t.jsonl";
    Debug::ScopedLogCapture log;
    EXPECT_FALSE(Trace::Open(unwritable));
    EXPECT_FALSE(Trace::IsOpen());
    // An ASSERT, since the next line reads the first entry.
    ASSERT_EQ(log.Count(Debug::Level::Error), 1u);
    EXPECT_NE(log.Lines()[0].text.find(unwritable.string()), std::string::npos) << log.Lines()[0].text;
}

// A trace cut short by a full disk is a failed run: Close says so, once.
TEST_F(TraceTest, AFullDiskIsReportedAndCloseSaysTheTraceIsIncomplete) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // On Linux this device opens normally but fails each write as if the disk were full, so the
    // error appears at the first event and not at Open.
    ASSERT_TRUE(Trace::Open("/dev/full"));
    Debug::ScopedLogCapture log;
    Trace::Event("one");
    Trace::Event("two");
    EXPECT_FALSE(Trace::IsOpen());
    // Two events but one error: the first failed write closes the trace, so the second event has
    // nothing to write to.
    ASSERT_EQ(log.Count(Debug::Level::Error), 1u);
    EXPECT_NE(log.Lines()[0].text.find("/dev/full"), std::string::npos) << log.Lines()[0].text;
    // The first Close reports the failure and clears it, so the second has nothing left to report.
    EXPECT_FALSE(Trace::Close());
    EXPECT_TRUE(Trace::Close()) << "the next run starts clean";

    // A trace opened after a failed one must not inherit its failure.
    ASSERT_TRUE(Trace::Open(file_));
    Trace::Event("one");
    EXPECT_TRUE(Trace::Close());
}

TEST_F(TraceTest, ReopeningStartsAFreshFile) {
    ASSERT_TRUE(Trace::Open(file_));
    Trace::Event("first");
    // Opened again without a Close in between: the same path is emptied, so "first" is gone.
    ASSERT_TRUE(Trace::Open(file_));
    Trace::Event("second");
    Trace::Close();
    EXPECT_FALSE(Trace::IsOpen());
    Trace::Event("after close");
    const std::vector<std::string> lines = ReadLines(file_);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(engine::Json::parse(lines[0])["kind"], "second");
}

TEST_F(TraceTest, BytesThatAreNotUtf8DoNotBreakTheTrace) {
    ASSERT_TRUE(Trace::Open(file_));
    Debug::ScopedLogCapture log;
    // A log message is traced too, as the first of the two lines. The byte FF can never occur in
    // UTF-8 and comes out as the replacement character U+FFFD, which is EF BF BD.
    Debug::Log("name: An\xff");
    Trace::Event("next");
    const std::vector<std::string> lines = ReadLines(file_);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(engine::Json::parse(lines[0])["message"], "name: An\xef\xbf\xbd");
}

}  // namespace
}  // namespace engine
