#pragma once

// Input script: the pointer input and named actions of a headless run, over time.
//
// A file is either a JSON array of steps or JSON lines (one step an line; blank lines
// are skipped). Each step is an object with "t", the real time in seconds since the
// start of the run (>= 0), and exactly one of:
//   {"t": 1.5, "pointer": "down", "x": 540, "y": 1600}   pointer "down", "move" or "up"
//                                                         at x, y in screen pixels
//   {"t": 9.0, "action": "win"}                           a debug action the game defines,
//                                                         e.g. "win", "lose", "draw",
//                                                         "tap:<button name>"
// Other fields are errors (they are usually typos). Steps are played in order of "t";
// steps with the same "t" keep their order in the file. Dragging the pointer (down,
// moves, up) is also how the virtual joystick is driven.
// Errors name the file and the step, as scene files do, e.g.
// "script.json: [3].x: expected a number, got \"left\"".

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerStep {
    PointerPhase phase = PointerPhase::Down;
    double x = 0.0;
    double y = 0.0;
};

struct ActionStep {
    std::string name;
};

struct ScriptStep {
    double time = 0.0;
    std::variant<PointerStep, ActionStep> input;
};

struct InputScript {
    std::vector<ScriptStep> steps;  // sorted by time
};

// The script, or one line naming the file and the place in it.
std::variant<InputScript, std::string> LoadInputScript(const std::filesystem::path& file);
// Same, from text already in memory; `sourceName` stands for the file in messages.
std::variant<InputScript, std::string> ParseInputScript(std::string_view text, std::string_view sourceName);

// Hands each step over once, when the run's real time reaches it.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script);

    // Delivers, in order, every step not yet delivered whose time is <= realTime.
    void Advance(double realTime, const std::function<void(const ScriptStep&)>& deliver);
    bool Finished() const;

private:
    InputScript script_;
    std::size_t next_ = 0;
};

}  // namespace engine
