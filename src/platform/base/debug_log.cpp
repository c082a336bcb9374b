/*
 * Sends each logged line to the installed sink or, when there is none, to the console, and in both
 * cases records it as a trace event. The log calls share one write path. The sink and the error
 * count are function-local statics built on first use, so logging also works during static
 * initialization.
 */
#include "platform/base/debug_log.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

#include "platform/base/trace.h"

namespace engine::Debug {

namespace {

std::size_t& Errors() {
    static std::size_t errors = 0;
    return errors;
}

Sink& CurrentSink() {
    static Sink sink;
    return sink;
}

const char* LevelName(Level level) {
    switch (level) {
        case Level::Warning: return "warning";
        case Level::Error: return "error";
        case Level::Info: break;
    }
    return "info";
}

void PrintToConsole(Level level, std::string_view line) {
    // Flushed per line: these are few, and a run that crashes should still show them.
    if (level == Level::Info) {
        std::cout << line << std::endl;
    } else {
        std::cerr << LevelName(level) << ": " << line << std::endl;
    }
}

void Write(Level level, std::string_view line) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, line);
    } else {
        PrintToConsole(level, line);
    }
    Trace::Event("log", {{"message", std::string(line)}, {"level", LevelName(level)}});
}

}  // namespace

void Log(std::string_view line) { Write(Level::Info, line); }
void LogWarning(std::string_view line) { Write(Level::Warning, line); }
void LogError(std::string_view line) {
    // Counted before the line is written, so a sink that asks for ErrorCount() sees this error
    // included.
    ++Errors();
    Write(Level::Error, line);
}

std::size_t ErrorCount() { return Errors(); }

Sink SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

// The sink holds `this`, which stays valid because captures cannot be copied.
ScopedLogCapture::ScopedLogCapture()
    : previous_(SetSink([this](Level level, std::string_view line) { lines_.push_back({level, std::string(line)}); })) {}

// Nested captures must end in reverse order, since each puts back the sink it found.
ScopedLogCapture::~ScopedLogCapture() { SetSink(std::move(previous_)); }

std::size_t ScopedLogCapture::Count(Level level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [level](const LoggedLine& line) { return line.level == level; }));
}

}  // namespace engine::Debug
