#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/json/json_fwd.h"

#include "platform/base/math/vector.h"

namespace engine {

// One value of a trace event's field. It only refers to what the call site holds (a
// string, a list, a JSON value), which lives until the event is written, so an event
// costs nothing beyond a few words on the stack while no trace is open.
class TraceValue {
public:
    TraceValue(std::nullptr_t) : kind_(Kind::Null) {}
    TraceValue(bool value) : kind_(Kind::Bool) { number_.boolean = value; }
    TraceValue(int value) : TraceValue(static_cast<long long>(value)) {}
    TraceValue(long value) : TraceValue(static_cast<long long>(value)) {}
    TraceValue(long long value) : kind_(Kind::Integer) { number_.integer = value; }
    TraceValue(unsigned value) : TraceValue(static_cast<unsigned long long>(value)) {}
    TraceValue(unsigned long value) : TraceValue(static_cast<unsigned long long>(value)) {}
    TraceValue(unsigned long long value) : kind_(Kind::Unsigned) { number_.whole = value; }
    TraceValue(float value) : TraceValue(static_cast<double>(value)) {}
    TraceValue(double value) : kind_(Kind::Real) { number_.real = value; }
    TraceValue(const char* text) : TraceValue(std::string_view(text)) {}
    TraceValue(const std::string& text) : TraceValue(std::string_view(text)) {}
    TraceValue(std::string_view text) : kind_(Kind::Text), text_(text) {}
    // Written as the array [x, y, z].
    TraceValue(const Vector3& point) : kind_(Kind::Point), point_(point) {}
    TraceValue(const std::vector<int>& list) : kind_(Kind::IntegerList), list_(&list) {}
    TraceValue(const Json& value) : kind_(Kind::Json), json_(&value) {}

    // The value as JSON, of the kind the call site holds (an int stays a whole number).
    void WriteTo(Json& out) const;

private:
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Real, Text, Point, IntegerList, Json };
    Kind kind_;
    union {
        bool boolean;
        long long integer;
        unsigned long long whole;
        double real;
    } number_{};
    std::string_view text_;
    Vector3 point_;
    const std::vector<int>* list_ = nullptr;
    const Json* json_ = nullptr;
};

struct TraceField {
    std::string_view key;
    TraceValue value;
};

// The trace is the public record of a run: one JSON object a line, each with the game
// time "t", the frame count "frame" and a "kind", followed by the event's own fields in
// the order of their names. Every line is flushed as it is written so a crash keeps
// everything before it.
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
    // True while events go anywhere (a file or a test's capture): a call site with
    // costly fields to work out can skip them otherwise.
    static bool IsRecording();

    // Fields named t, frame or kind are dropped: those three always come from the trace.
    // A name given twice keeps its first value.
    static void Event(std::string_view kind, std::initializer_list<TraceField> fields = {});
    // `fields` should be an object; any other value is recorded under "value".
    static void Event(std::string_view kind, const Json& fields);

    // An empty clock reads as time 0, frame 0.
    static void SetClock(Clock clock);

    // While a sink is set every event is also appended to it (whether or not a file is
    // open); nullptr ends the capture.
    static void CaptureForTests(std::vector<Json>* sink);
};

}  // namespace engine
