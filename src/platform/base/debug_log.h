#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Plain log lines for people and tools: info lines to stdout, warnings and errors to
// stderr with a "warning: " / "error: " prefix. Every line is also a trace event of
// kind "log" with "message" and "level" ("info", "warning", "error").
namespace engine::Debug {

enum class Level { Info, Warning, Error };

void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

// Errors logged since the program started: a run that logged one did not do its whole
// job, whatever else it finished.
std::size_t ErrorCount();

// A sink replaces the console output (the trace still gets every line). An empty
// function restores the console. Returns the sink that was set before.
using Sink = std::function<void(Level, std::string_view)>;
Sink SetSink(Sink sink);

struct LoggedLine {
    Level level;
    std::string text;
};

// Collects the lines logged during its lifetime instead of printing them, then puts
// back whatever sink was there before.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<LoggedLine>& Lines() const { return lines_; }
    std::size_t Count(Level level) const;

private:
    std::vector<LoggedLine> lines_;
    Sink previous_;
};

}  // namespace engine::Debug
