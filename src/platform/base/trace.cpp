#include "platform/base/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>


#include "platform/base/debug_log.h"
#include "platform/base/files/regular_file.h"
#include "platform/base/json/json.h"

namespace engine {

namespace {

constexpr mode_t kTraceMode = 0666;  // as fopen makes it, less the umask

struct TraceState {
    std::FILE* file = nullptr;
    std::filesystem::path path;
    Trace::Clock clock;
    std::vector<Json>* testSink = nullptr;
    bool failed = false;
};

TraceState& State() {
    static TraceState state;
    return state;
}

void CloseFile(TraceState& state) {
    if (state.file != nullptr) {
        if (std::fclose(state.file) != 0) state.failed = true;
        state.file = nullptr;
    }
}

}  // namespace

bool Trace::Open(const std::filesystem::path& file) {
    TraceState& state = State();
    CloseFile(state);
    state.failed = false;
    // Looked at first, and opened without waiting: a FIFO nobody reads would block the
    // run for ever, and a folder or socket is no place for a trace. A character device
    // (/dev/null) is a sink a tool may mean.
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) {
        Debug::LogError("trace: " + file.string() + " is " + DescribeFileType(info.st_mode) +
                        ", expected a regular file");
        return false;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kTraceMode);
    if (fd >= 0) state.file = ::fdopen(fd, "w");
    if (state.file == nullptr) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        Debug::LogError("trace: cannot open " + file.string() + " for writing: " + std::strerror(error));
        return false;
    }
    state.path = file;
    return true;
}

bool Trace::Close() {
    TraceState& state = State();
    CloseFile(state);
    const bool complete = !state.failed;
    state.failed = false;
    return complete;
}

bool Trace::IsOpen() { return State().file != nullptr; }

void Trace::SetClock(Clock clock) { State().clock = std::move(clock); }

void Trace::CaptureForTests(std::vector<Json>* sink) { State().testSink = sink; }

bool Trace::IsRecording() {
    const TraceState& state = State();
    return state.file != nullptr || state.testSink != nullptr;
}

void TraceValue::WriteTo(Json& out) const {
    switch (kind_) {
        case Kind::Null: out = nullptr; return;
        case Kind::Bool: out = number_.boolean; return;
        case Kind::Integer: out = number_.integer; return;
        case Kind::Unsigned: out = number_.whole; return;
        case Kind::Real: out = number_.real; return;
        case Kind::Text: out = std::string(text_); return;
        case Kind::Point: out = {point_.x, point_.y, point_.z}; return;
        case Kind::IntegerList: out = *list_; return;
        case Kind::Json: out = *json_; return;
    }
}

namespace {

void Write(std::string_view kind, const Json& fields) {
    TraceState& state = State();
    const auto [time, frame] = state.clock ? state.clock() : std::pair<double, long long>{0.0, 0};

    // A line reads t, frame, kind first whatever the fields are called, then the fields
    // in name order. Bytes that are not UTF-8 (paths, player names) are written as U+FFFD.
    std::string text = "{\"t\":" + Json(time).dump() + ",\"frame\":" + Json(frame).dump() +
                       ",\"kind\":" + Json(kind).dump();
    const auto add = [&text](std::string_view key, const Json& value) {
        text += ',';
        text += Json(key).dump();
        text += ':';
        text += value.dump();
    };
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            if (key != "t" && key != "frame" && key != "kind") add(key, value);
        }
    } else if (!fields.is_null()) {
        add("value", fields);
    }
    text += '}';
    if (state.testSink != nullptr) {
        state.testSink->push_back(Json::parse(text));
    }
    if (state.file != nullptr) {
        const bool written = std::fputs(text.c_str(), state.file) >= 0 && std::fputc('\n', state.file) != EOF &&
                             std::fflush(state.file) == 0;
        if (!written) {
            const int error = errno;
            // Closed first so the error line below does not try the broken file again.
            CloseFile(state);
            state.failed = true;
            Debug::LogError("trace: writing " + state.path.string() + " failed, trace closed: " +
                            std::strerror(error));
        }
    }
}

}  // namespace

void Trace::Event(std::string_view kind, std::initializer_list<TraceField> fields) {
    if (!IsRecording()) {
        return;
    }
    // A JSON object keeps its names in order, as the line lists them.
    Json object = Json::object();
    for (const TraceField& field : fields) {
        const std::string key(field.key);
        if (object.contains(key)) {
            continue;
        }
        field.value.WriteTo(object[key]);
    }
    Write(kind, object);
}

void Trace::Event(std::string_view kind, const Json& fields) {
    if (!IsRecording()) {
        return;
    }
    Write(kind, fields);
}

}  // namespace engine
