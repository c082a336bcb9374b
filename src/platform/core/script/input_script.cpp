#include "platform/core/script/input_script.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/data/json_file.h"
#include "platform/core/files/regular_file.h"

namespace engine {

namespace {

using nlohmann::json;

// Hours of recorded input fit in far less; more is not a script.
constexpr std::size_t kMaxScriptBytes = 64 * 1024 * 1024;

// Thrown inside the parser only, caught at its edge and turned into the message.
struct StepError {
    std::string message;
};

std::string StepPath(std::size_t index, std::string_view field = {}) {
    std::string path = "[" + std::to_string(index) + "]";
    if (!field.empty()) {
        path += "." + std::string(field);
    }
    return path;
}

double RequireNumber(const json& step, std::size_t index, const char* field) {
    const auto found = step.find(field);
    if (found == step.end()) {
        throw StepError{StepPath(index, field) + ": missing, expected a number"};
    }
    if (!found->is_number() || !std::isfinite(found->get<double>())) {
        throw StepError{StepPath(index, field) + ": expected a number"};
    }
    return found->get<double>();
}

std::string RequireString(const json& value, std::size_t index, const char* field) {
    if (!value.is_string()) {
        throw StepError{StepPath(index, field) + ": expected a string"};
    }
    return value.get<std::string>();
}

void RejectOtherFields(const json& step, std::size_t index, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : step.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            throw StepError{StepPath(index, key) + ": unknown field"};
        }
    }
}

std::optional<PointerPhase> PhaseByName(std::string_view name) {
    if (name == "down") return PointerPhase::Down;
    if (name == "move") return PointerPhase::Move;
    if (name == "up") return PointerPhase::Up;
    return std::nullopt;
}

ScriptStep ReadStep(const json& step, std::size_t index) {
    if (!step.is_object()) {
        throw StepError{StepPath(index) + ": expected an object with \"t\" and \"pointer\" or \"action\""};
    }
    ScriptStep result;
    result.time = RequireNumber(step, index, "t");
    if (result.time < 0.0) {
        throw StepError{StepPath(index, "t") + ": expected a time >= 0"};
    }
    const auto pointer = step.find("pointer");
    const auto action = step.find("action");
    if ((pointer == step.end()) == (action == step.end())) {
        throw StepError{StepPath(index) + ": expected exactly one of \"pointer\" or \"action\""};
    }
    if (pointer != step.end()) {
        RejectOtherFields(step, index, {"t", "pointer", "x", "y"});
        const auto phase = PhaseByName(RequireString(*pointer, index, "pointer"));
        if (!phase) {
            throw StepError{StepPath(index, "pointer") + ": expected \"down\", \"move\" or \"up\""};
        }
        result.input = PointerStep{*phase, RequireNumber(step, index, "x"), RequireNumber(step, index, "y")};
    } else {
        RejectOtherFields(step, index, {"t", "action"});
        std::string name = RequireString(*action, index, "action");
        if (name.empty()) {
            throw StepError{StepPath(index, "action") + ": expected a non-empty action name"};
        }
        result.input = ActionStep{std::move(name)};
    }
    return result;
}

// The error of a text that starts at firstLine of the file, with its line counted in the file.
std::string SyntaxError(const JsonSyntaxError& error, std::size_t firstLine) {
    JsonSyntaxError inFile = error;
    inFile.line += firstLine - 1;
    return inFile.Describe();
}

std::vector<json> ReadArray(std::string_view text) {
    json document;
    if (const auto error = ParseJson(text, document)) throw StepError{SyntaxError(*error, 1)};
    return document.get<std::vector<json>>();
}

std::vector<json> ReadLines(std::string_view text) {
    std::vector<json> steps;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        json step;
        if (const auto error = ParseJson(line, step)) throw StepError{SyntaxError(*error, lineNumber)};
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace

std::variant<InputScript, std::string> ParseInputScript(std::string_view text, std::string_view sourceName) {
    try {
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        const bool isArray = first != std::string_view::npos && text[first] == '[';
        const std::vector<json> steps = isArray ? ReadArray(text) : ReadLines(text);
        InputScript script;
        script.steps.reserve(steps.size());
        for (std::size_t index = 0; index < steps.size(); ++index) {
            script.steps.push_back(ReadStep(steps[index], index));
        }
        std::stable_sort(script.steps.begin(), script.steps.end(),
                         [](const ScriptStep& a, const ScriptStep& b) { return a.time < b.time; });
        return script;
    } catch (const StepError& error) {
        return std::string(sourceName) + ": " + error.message;
    }
}

std::variant<InputScript, std::string> LoadInputScript(const std::filesystem::path& file) {
    // The size limit makes an oversized file an error here instead of parsing it.
    const RegularFileRead read = ReadRegularFile(file, kMaxScriptBytes);
    if (read.error) {
        return file.string() + ": " + *read.error;
    }
    return ParseInputScript(read.text, file.string());
}

InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

void InputScriptPlayer::Advance(double realTime, const std::function<void(const ScriptStep&)>& deliver) {
    // A loop, so a long frame catches up: with steps at 1.0, 1.0 and 2.5, a realTime of 2.0
    // delivers two and leaves the third. An earlier realTime later on repeats nothing, as next_
    // does not go back.
    while (next_ < script_.steps.size() && script_.steps[next_].time <= realTime) {
        // Moved past the step before handing it over, so a deliver that advances the
        // player again cannot see the same step twice.
        const ScriptStep& step = script_.steps[next_++];
        deliver(step);
    }
}

// True from the start for an empty script.
bool InputScriptPlayer::Finished() const { return next_ >= script_.steps.size(); }

}  // namespace engine
