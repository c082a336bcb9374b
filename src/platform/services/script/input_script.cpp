/*
 * Turns script text into a time-sorted list of steps and plays that list against a clock.
 * LoadInputScript reads the file and passes its text to ParseInputScript, which picks the array or
 * the line form, reads each JSON value into a step and sorts. The helpers report problems through
 * the shared FieldReader, whose failure comes back as the error string. The player only moves an
 * index forward, so it depends on the list being sorted.
 */
#include "platform/services/script/input_script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/base/json/json.h"

#include "platform/base/files/regular_file.h"
#include "platform/data/json_file.h"
#include "platform/data/plain_data.h"

namespace engine {

namespace {

using json = engine::Json;

// Hours of recorded input fit in far less; more is not a script.
constexpr std::size_t kMaxScriptBytes = 64 * 1024 * 1024;

// A file cannot write NaN, so it marks a number the step left out.
constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

constexpr std::string_view kStepShape = "expected an object with \"t\" and \"pointer\" or \"action\"";

// The two kinds of step as files write them; which one a step is, is told by its key.
struct TimedEntry {
    double t = kNotGiven;
    ENGINE_BASE_FIELDS(t);
};

struct PointerEntry : TimedEntry {
    PointerPhase pointer = PointerPhase::Down;
    double x = kNotGiven;
    double y = kNotGiven;
    ENGINE_FIELDS(pointer, x, y);
};

struct ActionEntry : TimedEntry {
    std::string action;
    ENGINE_FIELDS(action);
};

// A field the step left out still holds its NaN default, which is how absence is noticed here. The
// Step adds the field's name to the place named in the message.
double Required(FieldReader& reader, std::string_view field, double value) {
    if (std::isnan(value)) {
        FieldReader::Step step(reader, field);
        reader.Fail("missing, expected a number");
    }
    return value;
}

double ReadTime(FieldReader& reader, const TimedEntry& entry) {
    const double time = Required(reader, "t", entry.t);
    if (time < 0.0) {
        FieldReader::Step step(reader, "t");
        reader.Fail("expected a time >= 0");
    }
    return time;
}

ScriptStep ReadStep(FieldReader& reader, const json& step) {
    if (!step.is_object()) {
        reader.Fail(kStepShape);
    }
    // Equal answers mean both keys or neither, so this one comparison rejects both mistakes.
    if (step.contains("pointer") == step.contains("action")) {
        reader.Fail("expected exactly one of \"pointer\" or \"action\"");
    }
    ScriptStep result;
    if (step.contains("pointer")) {
        PointerEntry entry;
        FieldCodec<PointerEntry>::Read(entry, step, reader);
        result.time = ReadTime(reader, entry);
        // Braces evaluate left to right, so a step lacking both coordinates is reported for x.
        result.input = PointerStep{entry.pointer, Required(reader, "x", entry.x), Required(reader, "y", entry.y)};
        return result;
    }
    ActionEntry entry;
    FieldCodec<ActionEntry>::Read(entry, step, reader);
    result.time = ReadTime(reader, entry);
    if (entry.action.empty()) {
        FieldReader::Step at(reader, "action");
        reader.Fail("expected a non-empty action name");
    }
    result.input = ActionStep{std::move(entry.action)};
    return result;
}

// The error of a text that starts at firstLine of the file, with its line counted in the file.
[[noreturn]] void FailSyntax(FieldReader& reader, const JsonSyntaxError& error, std::size_t firstLine) {
    JsonSyntaxError inFile = error;
    inFile.line += firstLine - 1;
    reader.Fail(inFile.Describe());
}

std::vector<json> ReadArray(FieldReader& reader, std::string_view text) {
    json document;
    if (const auto error = ParseJson(text, document)) FailSyntax(reader, *error, 1);
    return document.get<std::vector<json>>();
}

std::vector<json> ReadLines(FieldReader& reader, std::string_view text) {
    std::vector<json> steps;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // With <=, a text ending in a newline yields one last empty line, which is skipped; start then
    // passes the size and the loop ends.
    while (start <= text.size()) {
        // find gives npos after the last newline, and min turns that into the end of the text, so
        // the last line needs no newline.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // Counted before blank lines are skipped, so messages give the true line of the file.
        ++lineNumber;
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        json step;
        if (const auto error = ParseJson(line, step)) FailSyntax(reader, *error, lineNumber);
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace

std::variant<InputScript, std::string> ParseInputScript(std::string_view text, std::string_view sourceName) {
    InputScript script;
    const auto failure = ReadPlainData(std::string(sourceName), [&](FieldReader& reader) {
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        // A step on its own line starts with a brace, so a leading bracket is enough to tell the
        // array form.
        const bool isArray = first != std::string_view::npos && text[first] == '[';
        const std::vector<json> steps = isArray ? ReadArray(reader, text) : ReadLines(reader, text);
        script.steps.reserve(steps.size());
        for (std::size_t index = 0; index < steps.size(); ++index) {
            // This index counts steps, not lines, so blank lines do not raise it.
            FieldReader::Step at(reader, index);
            script.steps.push_back(ReadStep(reader, steps[index]));
        }
    });
    if (failure) {
        return *failure;
    }
    // Sorted only after reading, so that the indexes in messages follow the file's order.
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.time < b.time; });
    return script;
}

std::variant<InputScript, std::string> LoadInputScript(const std::filesystem::path& file) {
    const RegularFileRead read = ReadRegularFile(file, kMaxScriptBytes);
    if (read.error) {
        return file.string() + ": " + *read.error;
    }
    return ParseInputScript(read.text, file.string());
}

ENGINE_ENUM(PointerPhase, {{"down", PointerPhase::Down}, {"move", PointerPhase::Move}, {"up", PointerPhase::Up}});

InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

void InputScriptPlayer::Advance(double realTime, const std::function<void(const ScriptStep&)>& deliver) {
    // With steps at 0.5, 1, 1 and 2, a call with realTime 1 delivers three and leaves next_ at 3.
    while (next_ < script_.steps.size() && script_.steps[next_].time <= realTime) {
        // Moved past the step before handing it over, so a deliver that advances the
        // player again cannot see the same step twice.
        const ScriptStep& step = script_.steps[next_++];
        deliver(step);
    }
}

bool InputScriptPlayer::Finished() const { return next_ >= script_.steps.size(); }

}  // namespace engine
