#include "platform/core/prefs/file_settings_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/debug_log.h"

namespace engine {

namespace {

constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kCorruptSuffix = ".corrupt";
constexpr mode_t kFileMode = 0644;
constexpr int kJsonIndent = 2;

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// The file's bytes, nothing when it does not exist, or the reason it cannot be read.
struct FileRead {
    bool exists = false;
    std::string text;
    std::optional<std::string> error;
};

FileRead ReadWholeFile(const std::filesystem::path& file) {
    FileRead read;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            read.exists = true;
            read.error = "cannot be opened: " + ErrnoText(errno);
        }
        return read;
    }
    read.exists = true;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            read.text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            read.error = "cannot be read: " + ErrnoText(errno);
            break;
        }
    }
    ::close(fd);
    return read;
}

// What a settings file holds: its usable values, and the keys whose values were not
// integers or strings (described, for the warning).
struct ParsedSettings {
    SettingsMap values;
    std::vector<std::string> badValues;
};

std::optional<int> AsStoredInt(const nlohmann::json& value) {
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
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // Past nlohmann's "[json.exception...] " tag the message reads well on its own.
        const std::string detail = error.what();
        const std::size_t tagEnd = detail.find("] ");
        return "is not valid JSON (" + (tagEnd == std::string::npos ? detail : detail.substr(tagEnd + 2)) + ")";
    }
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

}  // namespace

FileSettingsBackend::FileSettingsBackend(std::filesystem::path file) : file_(std::move(file)) {}

SettingsMap FileSettingsBackend::LoadAll() {
    const FileRead read = ReadWholeFile(file_);
    if (!read.exists) {
        return {};
    }
    const std::filesystem::path corrupt = WithSuffix(file_, kCorruptSuffix);
    std::string problem;
    if (read.error) {
        problem = *read.error;
    } else {
        auto parsed = ParseSettings(read.text);
        if (auto* settings = std::get_if<ParsedSettings>(&parsed)) {
            if (!settings->badValues.empty()) {
                // One damaged value must not cost the player the rest (their level above all):
                // the good keys stay, the bad ones go, and a copy of the file is kept for a human.
                std::error_code copyError;
                std::filesystem::copy_file(file_, corrupt, std::filesystem::copy_options::overwrite_existing,
                                           copyError);
                std::string list;
                for (const std::string& bad : settings->badValues) list += (list.empty() ? "" : ", ") + bad;
                Debug::LogWarning("stored settings: " + file_.string() + " holds " + list +
                                  " (expected 32-bit integers or strings); dropped them and kept the rest; " +
                                  (copyError ? "could not copy the file to " + corrupt.string() + " (" +
                                                   copyError.message() + ")"
                                             : "copied the file to " + corrupt.string()));
            }
            return std::move(settings->values);
        }
        problem = std::get<std::string>(parsed);
    }

    std::error_code moveError;
    std::filesystem::rename(file_, corrupt, moveError);
    const std::string outcome = moveError ? "could not move it to " + corrupt.string() + " (" + moveError.message() + ")"
                                          : "moved it to " + corrupt.string();
    Debug::LogWarning("stored settings: " + file_.string() + " " + problem + "; " + outcome +
                      "; starting with defaults");
    return {};
}

SettingsStoreResult FileSettingsBackend::StoreAll(const SettingsMap& values) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        std::visit([&document, &key](const auto& v) { document[key] = v; }, entry.second);
    }
    // Text the player typed may not be valid UTF-8; replacing bad bytes keeps the save.
    const std::string text =
        document.dump(kJsonIndent, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const std::filesystem::path folder = file_.parent_path();
    std::error_code folderError;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, folderError);
    }

    const std::filesystem::path temp = WithSuffix(file_, kTempSuffix);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        return {false, "cannot create " + temp.string() + ": " + ErrnoText(errno)};
    }
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return {false, "cannot write " + temp.string() + ": " + ErrnoText(error)};
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return {false, "cannot write " + temp.string() + ": " + ErrnoText(error)};
    }
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return {false, "cannot replace " + file_.string() + ": " + ErrnoText(error)};
    }
    SyncFolder(folder);
    return {};
}

}  // namespace engine
