#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace app {

// What the command line asked for; unset optionals mean "the game's own default".
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<int> level;
    std::optional<std::uint64_t> seed;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> prefs, assets, trace, script, screenshot;
    std::optional<std::string> scene;  // a build index or a scene name, checked at start
    bool autoplay = false;
    std::string autoplayRoute;  // with autoplay: "" (by the numbers), "tower" or "bridge"
    bool web = false;
    int port = 8080;
};

// Options, or one line naming the offending flag and what was wrong with it.
using ParseResult = std::variant<Options, std::string>;

// Accepts "--flag value" and "--flag=value". A value may not start with "--" in the
// first form (that is nearly always a forgotten value); "--trace=--odd-name" still works.
ParseResult ParseOptions(int argc, char** argv);

std::string Usage();

}  // namespace app
