#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/prefs/stored_settings_backend.h"

namespace engine {

// A JSON object file, e.g. {"levelCount": 3, "playerName": "Ann"}.
// Writes replace the file atomically (a temp file of this run's own, fsync, rename, fsync
// of the folder), so a crash, a power cut or a second game saving to the same file leaves
// either the old or a new file, never a torn one. A symlink is followed: the file it
// names is the one replaced.
//
// A damaged file is copied to "<file>.corrupt" (or ".corrupt.2", ... so earlier copies
// stay) for a human to look at, with one warning; then the file is rewritten with what
// could be read: the good keys of an object with bad values, or the rescue keys
// found in a file that does not parse as a whole. A missing file is an empty store.
//
// The file is left exactly as it is, and the settings are kept in memory for the run,
// when touching it could lose or break something: it is not a regular file (a folder, a
// device, a FIFO), it cannot be read, or no copy of its damage could be kept.
class FileSettingsBackend final : public StoredSettingsBackend {
public:
    // rescueKeys: keys worth reading out of a file that is damaged as a whole, e.g. the
    // player's level.
    explicit FileSettingsBackend(std::filesystem::path file, std::vector<std::string> rescueKeys = {});

    SettingsMap LoadAll() override;
    SettingsStoreResult StoreAll(const SettingsMap& values) override;

private:
    std::filesystem::path file_;
    std::vector<std::string> rescueKeys_;
    // Why this run must leave the file alone, once it knows.
    std::optional<std::string> handsOff_;
};

// The values of `keys` readable as `"key": 12` or `"key": "text"` anywhere in text that
// is not valid JSON as a whole (a torn write, a stray byte). The last one of a key wins,
// as when JSON repeats a key.
SettingsMap RescueSettings(const std::string& text, const std::vector<std::string>& keys);

}  // namespace engine
