/*
 * Checks where a debug log line ends up: as an event in the trace, as text in the current sink,
 * and as console output with a level prefix. The sink and the trace capture are shared state, so
 * each test that redirects them puts them back before its local buffers go away.
 */
#include "platform/base/debug_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/json/json.h"

#include "platform/base/trace.h"

namespace engine {
namespace {

TEST(DebugLogTest, LinesBecomeTraceEventsWithMessageAndLevel) {
    std::vector<engine::Json> events;
    Trace::CaptureForTests(&events);
    Debug::ScopedLogCapture log;
    Debug::Log("Finding Players");
    Debug::LogWarning("low disk");
    Debug::LogError("bad scene");

    // Stops before the indexing below if a line went missing.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["kind"], "log");
    EXPECT_EQ(events[0]["message"], "Finding Players");
    EXPECT_EQ(events[0]["level"], "info");
    EXPECT_EQ(events[1]["level"], "warning");
    EXPECT_EQ(events[2]["level"], "error");
    EXPECT_EQ(events[2]["message"], "bad scene") << "the prefix is for the console only";
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[1].text, "low disk");
    // Detaches the local vector from the trace, which was given its address.
    Trace::CaptureForTests(nullptr);
}

TEST(DebugLogTest, ConsoleLinesCarryTheLevelPrefix) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Debug::Log("Team removed");
    Debug::LogWarning("no audio device");
    Debug::LogError("cannot load");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Team removed\n");
    // Warnings and errors share stderr in call order, while plain lines go to stdout without a
    // prefix.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: no audio device\nerror: cannot load\n");
}

TEST(DebugLogTest, CaptureRestoresThePreviousSink) {
    std::vector<std::string> outer;
    // SetSink returns the sink it replaces, which is kept for restoring at the end.
    const Debug::Sink before = Debug::SetSink([&outer](Debug::Level, std::string_view line) { outer.emplace_back(line); });
    {
        // While this object lives, lines go to it instead of the outer sink; its destructor puts
        // the outer one back, so only "outside" reaches the vector.
        Debug::ScopedLogCapture inner;
        Debug::Log("inside");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    Debug::Log("outside");
    // The lambda holds a reference to the local vector, so it must be removed before the test
    // returns.
    Debug::SetSink(before);
    EXPECT_EQ(outer, std::vector<std::string>{"outside"});
}

}  // namespace
}  // namespace engine
