#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The trace is the public record of a run: one JSON object a line, each with the game
// time "t", the frame count "frame" and a "kind", followed by the event's own fields.
// Every line is flushed as it is written so a crash keeps everything before it.
class Trace {
public:
    // (game time in seconds, frame count); the frame loop installs it.
    using Clock = std::function<std::pair<double, long long>()>;

    // Starts a new trace file, replacing any earlier one. On failure logs an error
    // naming the file and returns false; the run goes on without a trace.
    static bool Open(const std::filesystem::path& file);
    // False when a line could not be written (a full disk) since the file was opened:
    // the trace is incomplete, and a run that relies on it has failed.
    static bool Close();
    static bool IsOpen();

    // `fields` should be an object; any other value is recorded under "value".
    // Fields named t, frame or kind are dropped: those three always come from the trace.
    static void Event(std::string_view kind, nlohmann::json fields = {});

    // An empty clock reads as time 0, frame 0.
    static void SetClock(Clock clock);

    // While a sink is set every event is also appended to it (whether or not a file is
    // open); nullptr ends the capture.
    static void CaptureForTests(std::vector<nlohmann::json>* sink);
};

}  // namespace engine
