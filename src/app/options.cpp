/*
 * Turns the command line into an Options value, or into one line saying what was wrong. One table
 * describes the flags: each row has a name, a help text and a callback that checks the raw value
 * and stores it. ParseOptions walks the arguments, finds the row, decides from its shape where the
 * value comes from and hands the text to the callback. Usage prints the same table, so a new row
 * is both parsed and documented. Parsing stops at the first error, and the options gathered until
 * then are dropped.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <string_view>
#include <vector>

#include "match/stored_level.h"

namespace app {

namespace {

constexpr int kMinPort = 1;
constexpr int kMaxPort = 65535;
constexpr std::size_t kHelpColumn = 22;

struct Flag {
    std::string_view name;
    std::string_view valueName;  // empty for a switch
    std::string_view help;
    // Stores the value; returns what was expected when the value is not acceptable.
    std::function<std::optional<std::string>(Options&, std::string_view)> apply;
    // A switch that may take a value, given only as --flag=value.
    bool valueAfterEquals = false;
};

// The whole text must be the number: "12x" stops before the end and is refused, and so are a
// leading space, a leading '+' and a number too large for the type. A minus sign is read only for
// signed types, so "-1" fails as a seed.
template <typename Integer>
std::optional<Integer> ParseInteger(std::string_view text) {
    Integer value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseReal(std::string_view text) {
    // strtod rather than from_chars: the web toolchain's library lacks the floating form.
    const std::string copy(text);
    // strtod would skip leading blanks, so they are refused here to match the integer flags. It
    // also needs a terminated string, which a string_view does not promise; hence the copy.
    if (copy.empty() || std::isspace(static_cast<unsigned char>(copy.front())) != 0) {
        return std::nullopt;
    }
    char* stop = nullptr;
    const double value = std::strtod(copy.c_str(), &stop);
    // Text left over, as in "5s", is refused. So are "inf", "nan" and numbers that overflow to
    // infinity, which strtod itself accepts.
    if (stop != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Builds the callback for an integer flag; both bounds are inclusive. The lambda captures by value
// because it outlives this call inside the table. The field is written only after the check
// passes.
auto IntAtLeast(int minimum, int maximum, std::optional<int> Options::*field) {
    return [=](Options& options, std::string_view text) -> std::optional<std::string> {
        const auto value = ParseInteger<int>(text);
        if (!value || *value < minimum || *value > maximum) {
            return "an integer from " + std::to_string(minimum) + " to " + std::to_string(maximum);
        }
        options.*field = *value;
        return std::nullopt;
    };
}

// Refuses only an empty value, so a folder may end in '/'. Whether the path exists is not checked
// here.
auto Path(std::optional<std::filesystem::path> Options::*field) {
    return [=](Options& options, std::string_view text) -> std::optional<std::string> {
        if (text.empty()) {
            return std::string("a path");
        }
        options.*field = std::filesystem::path(text);
        return std::nullopt;
    };
}

// A file the run reads or writes: a name ending in '/' names a folder, and a save there
// would make a folder of that name and never write the file.
auto FilePath(std::optional<std::filesystem::path> Options::*field) {
    return [=](Options& options, std::string_view text) -> std::optional<std::string> {
        // The empty test must come first: back() on an empty view is undefined.
        if (text.empty() || text.back() == '/') {
            return std::string("a file path (not ending in '/')");
        }
        options.*field = std::filesystem::path(text);
        return std::nullopt;
    };
}

// Ignores the text: ParseOptions has already refused a value for a flag without a value name.
auto Switch(bool Options::*field) {
    return [=](Options& options, std::string_view) -> std::optional<std::string> {
        options.*field = true;
        return std::nullopt;
    };
}

// Built once, on the first call, and never changed afterwards, so pointers and names taken from
// the table stay valid for the rest of the run. The row order is the order of the help text.
const std::vector<Flag>& Flags() {
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    static const std::vector<Flag> flags = {
        {"--help", "", "print this help and exit", Switch(&Options::help)},
        {"--headless", "", "run without a window or audio device", Switch(&Options::headless)},
        {"--level", "N", "start at level N (1 to 999999); stored as the current level",
         IntAtLeast(game::kFirstLevel, game::kLastLevel, &Options::level)},
        {"--seed", "N", "seed the random numbers (0 to 2^64-1)",
         [](Options& options, std::string_view text) -> std::optional<std::string> {
             const auto value = ParseInteger<std::uint64_t>(text);
             if (!value) {
                 return std::string("an integer from 0 to 18446744073709551615");
             }
             options.seed = *value;
             return std::nullopt;
         }},
        {"--frames", "N", "stop after N frames (N >= 1)", IntAtLeast(1, kMaxInt, &Options::frames)},
        {"--seconds", "S", "stop after S seconds of frame time (S > 0)",
         [](Options& options, std::string_view text) -> std::optional<std::string> {
             const auto value = ParseReal(text);
             if (!value || *value <= 0.0) {
                 return std::string("a number of seconds greater than 0");
             }
             options.seconds = *value;
             return std::nullopt;
         }},
        {"--prefs", "FILE", "keep stored settings in FILE", FilePath(&Options::prefs)},
        {"--assets", "DIR", "load assets from DIR instead of the built-in folder", Path(&Options::assets)},
        {"--trace", "FILE", "write the trace (JSON lines) to FILE", FilePath(&Options::trace)},
        {"--script", "FILE", "play pointer input and actions from FILE", FilePath(&Options::script)},
        {"--screenshot", "FILE", "save the last frame (see --frames) to FILE as PNG", FilePath(&Options::screenshot)},
        {"--scene", "N|NAME", "start in this scene instead of scene 0 (tools, showcases)",
         [](Options& options, std::string_view text) -> std::optional<std::string> {
             // Empty only for "--scene=". The name itself cannot be checked yet, since the scene
             // list comes from the assets folder.
             if (text.empty()) {
                 return std::string("a build index or a scene name");
             }
             options.scene = std::string(text);
             return std::nullopt;
         }},
        {"--autoplay", "[=tower|bridge]", "let the built-in pilot play the player's team; a route forces tower or bridge",
         [](Options& options, std::string_view text) -> std::optional<std::string> {
             // Empty text here means a bare --autoplay, because ParseOptions refuses
             // "--autoplay=". The route is then stored as "".
             if (!text.empty() && text != "tower" && text != "bridge") {
                 return std::string("tower or bridge");
             }
             options.autoplay = true;
             options.autoplayRoute = std::string(text);
             return std::nullopt;
         },
         true},
        {"--web", "", "serve the web build locally", Switch(&Options::web)},
        {"--port", "N", "port for --web (1 to 65535, default 8080)",
         [](Options& options, std::string_view text) -> std::optional<std::string> {
             const auto value = ParseInteger<int>(text);
             if (!value || *value < kMinPort || *value > kMaxPort) {
                 return "an integer from " + std::to_string(kMinPort) + " to " + std::to_string(kMaxPort);
             }
             options.port = *value;
             return std::nullopt;
         }},
    };
    return flags;
}

// Matches the full name only, without abbreviations; null when no row has it.
const Flag* FindFlag(std::string_view name) {
    for (const Flag& flag : Flags()) {
        if (flag.name == name) {
            return &flag;
        }
    }
    return nullptr;
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
    Options options;
    std::set<std::string_view> seen;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // Also catches a value put after a flag that cannot take one that way: in "--autoplay
        // tower" the second word arrives here and is refused.
        if (!argument.starts_with("--")) {
            return "unexpected argument '" + std::string(argument) + "'";
        }
        // Splits at the first '=' only, so "--prefs=a=b" gives the value "a=b". Without one, find
        // returns npos and substr takes the whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const Flag* flag = FindFlag(name);
        if (flag == nullptr) {
            return "unknown flag '" + std::string(name) + "'";
        }
        // A repeat is an error even with the same value or in the other form, as in "--level 3
        // --level=3".
        if (!seen.insert(flag->name).second) {
            return std::string(name) + ": given more than once";
        }

        std::string_view value;
        // The next argument is never taken as this flag's value, since a bare flag is complete by
        // itself.
        if (flag->valueAfterEquals) {
            if (equals != std::string_view::npos) {
                value = argument.substr(equals + 1);
                if (value.empty()) {
                    return std::string(name) + ": missing value after '='";
                }
            }
        } else if (flag->valueName.empty()) {
            if (equals != std::string_view::npos) {
                return std::string(name) + ": takes no value";
            }
        } else if (equals != std::string_view::npos) {
            // May be empty, as in "--level="; the callbacks of flags that need a value refuse that
            // themselves.
            value = argument.substr(equals + 1);
        } else if (index + 1 < argc && !std::string_view(argv[index + 1]).starts_with("--")) {
            // Moves the loop past the value, which would otherwise be read as an argument of its
            // own. One dash is allowed, so "--level -5" reaches the range check and gets its
            // message.
            value = argv[++index];
        } else {
            return std::string(name) + ": missing value " + std::string(flag->valueName);
        }

        // The callback supplies only the middle of the message: "--port 70000" gives "--port:
        // expected an integer from 1 to 65535, got '70000'".
        if (const auto expected = flag->apply(options, value)) {
            return std::string(name) + ": expected " + *expected + ", got '" + std::string(value) + "'";
        }
    }
    // Checked after the loop because the two flags may come in either order.
    if (options.frames && options.seconds) {
        return std::string("--frames and --seconds cannot be used together");
    }
    return options;
}

std::string Usage() {
    std::string text = "usage: race [flags]\n\nflags (a value may also be given as --flag=value):\n";
    for (const Flag& flag : Flags()) {
        std::string left = "  " + std::string(flag.name);
        if (flag.valueAfterEquals) {
            left += std::string(flag.valueName);
        } else if (!flag.valueName.empty()) {
            left += " " + std::string(flag.valueName);
        }
        // Pads to the help column but keeps at least one space. "  --level N" is 11 characters and
        // grows to 22; the --autoplay entry is 27, so its help starts after 28.
        left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
        text += left + std::string(flag.help) + "\n";
    }
    text += "\n--frames and --seconds cannot be combined.\n";
    return text;
}

}  // namespace app
