#include "platform/services/prefs/file_settings_backend.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/base/json/json.h"

#include "platform/base/debug_log.h"
#include "platform/base/files/regular_file.h"
#include "platform/base/utf8.h"
#include "platform/data/json_file.h"

namespace engine {

namespace {

constexpr const char* kTempSuffix = ".tmp-";
constexpr const char* kCorruptSuffix = ".corrupt";
constexpr mode_t kFileMode = 0644;
constexpr int kJsonIndent = 2;
// A handful of keys and a player name; anything near this is not a settings file.
constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;
// Linux gives up on symlink chains at 40 as well.
constexpr int kMaxSymlinkHops = 40;
// Copies of damaged files kept side by side before the oldest are worth a look anyway.
constexpr int kMaxCorruptCopies = 1000;
constexpr int kTempNameAttempts = 16;

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// The file a save must replace: the path itself, or what its symlinks lead to.
std::variant<std::filesystem::path, std::string> FollowSymlinks(const std::filesystem::path& file) {
    std::filesystem::path current = file;
    for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) return "is a symbolic link that cannot be read (" + error.message() + ")";
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return std::string("is a chain of symbolic links too long to follow");
}

// Why a save must not put a file at the path: something that is not a regular file is
// there, or the path cannot be looked at. Nothing when it is absent or a regular file.
std::optional<std::string> NotOurs(const std::filesystem::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return "cannot be looked at: " + ErrnoText(errno);
    }
    if (S_ISREG(info.st_mode)) return std::nullopt;
    return "is " + DescribeFileType(info.st_mode) + ", not a settings file";
}

// What a settings file holds: its usable values, and the keys whose values were not
// integers or strings (described, for the warning).
struct ParsedSettings {
    SettingsMap values;
    std::vector<std::string> badValues;
};

std::optional<int> AsStoredInt(const engine::Json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    }
    return std::nullopt;
}

// Returns the reason the text is not a stored-settings file at all, or what it holds.
std::variant<ParsedSettings, std::string> ParseSettings(const std::string& text) {
    engine::Json document;
    if (const auto error = ParseJson(text, document)) return "is not valid JSON (" + error->Describe() + ")";
    if (!document.is_object()) {
        return std::string("is not a JSON object (found ") + document.type_name() + ")";
    }
    ParsedSettings parsed;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            parsed.values.emplace(key, value.get<std::string>());
        } else if (const auto number = AsStoredInt(value)) {
            parsed.values.emplace(key, *number);
        } else {
            const std::string found = value.is_structured() ? std::string("an ") + value.type_name() : value.dump();
            parsed.badValues.push_back("\"" + key + "\": " + found);
        }
    }
    return parsed;
}

// The UTF-16 unit of a "\uXXXX" escape starting at `at` (the backslash), if it is one.
std::optional<unsigned> EscapedUnitAt(const std::string& text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    unsigned unit = 0;
    const auto [stop, error] = std::from_chars(text.data() + at + 2, text.data() + at + 6, unit, 16);
    if (error != std::errc() || stop != text.data() + at + 6) return std::nullopt;
    return unit;
}

bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The text without the bytes that are not UTF-8 and the escapes of lone surrogates,
// which make the JSON reader refuse the whole file; nothing when there are none. A name
// typed on another device keeps its readable part instead of being lost with them.
std::optional<std::string> WithoutBrokenText(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    bool changed = false;
    bool inString = false;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Sequence sequence = Utf8SequenceAt(std::string_view(text).substr(at));
        const std::size_t length = sequence.wellFormed ? sequence.length : 0;
        if (length == 0) {
            changed = true;
            ++at;
            continue;
        }
        if (inString && text[at] == '\\') {
            if (const auto unit = EscapedUnitAt(text, at); unit && (IsHighSurrogate(*unit) || IsLowSurrogate(*unit))) {
                const auto next = EscapedUnitAt(text, at + 6);
                if (IsHighSurrogate(*unit) && next && IsLowSurrogate(*next)) {
                    kept.append(text, at, 12);
                    at += 12;
                } else {
                    changed = true;
                    at += 6;
                }
                continue;
            }
            // Any other escape: copied whole, so an escaped quote does not end the string.
            kept.append(text, at, std::min<std::size_t>(2, text.size() - at));
            at += 2;
            continue;
        }
        if (text[at] == '"') inString = !inString;
        kept.append(text, at, length);
        at += length;
    }
    if (!changed) return std::nullopt;
    return kept;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

struct WriteFailure {
    int error;  // errno
    std::string message;
};

// Writes and syncs a file that must not exist yet; on failure nothing is left behind.
std::optional<WriteFailure> WriteNewFile(const std::filesystem::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        const int error = errno;
        return WriteFailure{error, "cannot create " + file.string() + ": " + ErrnoText(error)};
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(file.c_str());
        return WriteFailure{error, "cannot write " + file.string() + ": " + ErrnoText(error)};
    }
    return std::nullopt;
}

void SyncFolder(const std::filesystem::path& folder) {
    const std::filesystem::path target = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    // The new file is already in place; a folder that cannot be synced (some file
    // systems refuse) only weakens durability across a power cut, so it is not an error.
    ::fsync(fd);
    ::close(fd);
}

// Keeps the damaged bytes under the first free "<file>.corrupt[.N]": earlier copies may
// be the only record of an older damage. Returns the copy's name, or why none was kept.
std::variant<std::filesystem::path, std::string> KeepCopy(const std::filesystem::path& target,
                                                          const std::string& text) {
    std::string lastError;
    for (int number = 1; number <= kMaxCorruptCopies; ++number) {
        const std::filesystem::path copy =
            WithSuffix(target, std::string(kCorruptSuffix) + (number == 1 ? "" : "." + std::to_string(number)));
        const auto failure = WriteNewFile(copy, text);
        if (!failure) return copy;
        if (failure->error != EEXIST) return failure->message;
        lastError = failure->message;
    }
    return "no free name for a copy (" + lastError + ")";
}

// A name no other run, and no earlier save of this one, uses.
std::filesystem::path TempName(const std::filesystem::path& target, int attempt) {
    static std::atomic<unsigned> saves{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return WithSuffix(target, kTempSuffix + std::to_string(::getpid()) + "-" + std::to_string(saves++) + "-" +
                                  std::to_string(static_cast<unsigned long long>(now) % 1000000u) +
                                  (attempt > 0 ? "-" + std::to_string(attempt) : ""));
}

// The process that wrote a temp file of ours ("<file>.tmp-PID-..."), if the name is one.
std::optional<pid_t> WriterOfTemp(const std::string& name, const std::string& prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    pid_t pid = 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(begin, end, pid);
    if (error != std::errc() || stop == begin || stop == end || *stop != '-' || pid <= 0) return std::nullopt;
    return pid;
}

// A run killed between writing its temp file and the rename leaves the temp file behind;
// each start removes those of processes that are gone. A live writer's (another copy of
// the game saving right now) stays.
void RemoveStaleTemps(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const std::string prefix = target.filename().string() + kTempSuffix;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto writer = WriterOfTemp(entry.path().filename().string(), prefix);
        if (!writer || *writer == ::getpid()) continue;
        if (::kill(*writer, 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(entry.path().c_str());
    }
}

std::size_t SkipSpace(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
    return at;
}

// `"key"` at `at` is followed by `: 12` or `: "text"`: the value, or nothing.
std::optional<SettingsValue> ValueAfterKey(const std::string& text, std::size_t at) {
    at = SkipSpace(text, at);
    if (at >= text.size() || text[at] != ':') return std::nullopt;
    at = SkipSpace(text, at + 1);
    if (at >= text.size()) return std::nullopt;
    if (text[at] == '"') {
        const std::size_t end = text.find_first_of("\"\\", at + 1);
        // Escapes are rare in these values; a value that has them is not worth a guess.
        if (end == std::string::npos || text[end] != '"') return std::nullopt;
        return SettingsValue(text.substr(at + 1, end - at - 1));
    }
    int number = 0;
    const char* begin = text.data() + at;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || (stop != end && (std::isalnum(static_cast<unsigned char>(*stop)) != 0 ||
                                                 *stop == '.' || *stop == '"'))) {
        return std::nullopt;
    }
    return SettingsValue(number);
}

}  // namespace

SettingsMap RescueSettings(const std::string& text, const std::vector<std::string>& keys) {
    SettingsMap rescued;
    for (const std::string& key : keys) {
        const std::string quoted = "\"" + key + "\"";
        for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
            if (auto value = ValueAfterKey(text, at + quoted.size())) rescued[key] = std::move(*value);
        }
    }
    return rescued;
}

FileSettingsBackend::FileSettingsBackend(std::filesystem::path file, std::vector<std::string> rescueKeys)
    : file_(std::move(file)), rescueKeys_(std::move(rescueKeys)) {}

SettingsMap FileSettingsBackend::LoadAll() {
    handsOff_.reset();
    const auto followed = FollowSymlinks(file_);
    const auto* target = std::get_if<std::filesystem::path>(&followed);
    auto leaveAlone = [this](const std::string& problem, const std::string& consequence) {
        handsOff_ = problem;
        Debug::LogWarning("stored settings: " + file_.string() + " " + problem + "; " + consequence +
                          "; left it as it is, settings are kept in memory for this run");
    };
    if (target == nullptr) {
        leaveAlone(std::get<std::string>(followed), "starting with defaults");
        return {};
    }
    if (auto problem = NotOurs(*target)) {
        leaveAlone(*problem, "starting with defaults");
        return {};
    }
    RemoveStaleTemps(*target);
    const RegularFileRead read = ReadRegularFile(*target, kMaxSettingsBytes);
    if (read.problem == RegularFileRead::Problem::Missing) {
        return {};
    }
    if (read.error) {
        // The level may be in there: a later run, with the file readable again, finds it.
        leaveAlone(*read.error, "starting with defaults");
        return {};
    }

    SettingsMap values;
    std::string problem;
    {
        auto parsed = ParseSettings(read.text);
        std::string brokenText;
        if (std::holds_alternative<std::string>(parsed)) {
            if (const auto cleaned = WithoutBrokenText(read.text)) {
                auto reparsed = ParseSettings(*cleaned);
                if (std::holds_alternative<ParsedSettings>(reparsed)) {
                    parsed = std::move(reparsed);
                    brokenText = "holds text that is not UTF-8 (its readable part is kept)";
                }
            }
        }
        if (auto* settings = std::get_if<ParsedSettings>(&parsed)) {
            if (settings->badValues.empty() && brokenText.empty()) return std::move(settings->values);
            for (const std::string& bad : settings->badValues) problem += (problem.empty() ? "" : ", ") + bad;
            if (!problem.empty()) problem = "holds " + problem + " (expected 32-bit integers or strings)";
            if (!brokenText.empty()) problem += (problem.empty() ? "" : "; ") + brokenText;
            values = std::move(settings->values);
        } else {
            problem = std::get<std::string>(parsed);
            values = RescueSettings(read.text, rescueKeys_);
        }
    }

    std::string kept;
    for (const auto& entry : values) kept += (kept.empty() ? "" : ", ") + entry.first;
    const std::string keeping = kept.empty() ? "starting with defaults" : "kept " + kept;
    const auto copy = KeepCopy(*target, read.text);
    if (const auto* copyError = std::get_if<std::string>(&copy)) {
        leaveAlone(problem, keeping + "; could not keep a copy (" + *copyError + ")");
        return values;
    }
    const std::string copyName = std::get<std::filesystem::path>(copy).string();
    // Rewritten at once: left damaged, every later start would copy it again, and a run
    // that never saves would lose what was rescued from it.
    const SettingsStoreResult rewrite = StoreAll(values);
    Debug::LogWarning("stored settings: " + file_.string() + " " + problem + "; " + keeping + "; copied it to " +
                      copyName + (rewrite.ok ? "" : "; " + rewrite.error));
    return values;
}

SettingsStoreResult FileSettingsBackend::StoreAll(const SettingsMap& values) {
    if (handsOff_) {
        return {false, file_.string() + " " + *handsOff_ + "; not saving over it"};
    }
    const auto followed = FollowSymlinks(file_);
    if (const auto* problem = std::get_if<std::string>(&followed)) {
        return {false, file_.string() + " " + *problem + "; not saving over it"};
    }
    const std::filesystem::path& target = std::get<std::filesystem::path>(followed);
    if (auto problem = NotOurs(target)) {
        return {false, target.string() + " " + *problem + "; not saving over it"};
    }

    engine::Json document = engine::Json::object();
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        std::visit([&document, &key](const auto& v) { document[key] = v; }, entry.second);
    }
    // Text the player typed may not be valid UTF-8; replacing bad bytes keeps the save.
    const std::string text =
        document.dump(kJsonIndent) + "\n";

    const std::filesystem::path folder = target.parent_path();
    std::error_code folderError;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, folderError);
    }

    std::filesystem::path temp;
    std::optional<WriteFailure> failure;
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        temp = TempName(target, attempt);
        failure = WriteNewFile(temp, text);
        if (!failure || failure->error != EEXIST) break;
    }
    if (failure) {
        return {false, failure->message};
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return {false, "cannot replace " + target.string() + ": " + ErrnoText(error)};
    }
    SyncFolder(folder);
    return {};
}

}  // namespace engine
