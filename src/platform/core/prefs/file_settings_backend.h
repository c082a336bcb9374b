#pragma once

#include <filesystem>

#include "platform/core/prefs/stored_settings_backend.h"

namespace engine {

// A JSON object file, e.g. {"levelCount": 3, "playerName": "Ann"}.
// Writes replace the file atomically (temp file, fsync, rename, fsync of the folder), so
// a crash or a power cut leaves either the old or the new file, never a torn one.
// A file that cannot be read or is not a flat object of integers and strings is moved
// aside to "<file>.corrupt" (kept for a human to look at) with one warning in the debug
// log, and loading returns nothing. A missing file is an empty store.
class FileSettingsBackend final : public StoredSettingsBackend {
public:
    explicit FileSettingsBackend(std::filesystem::path file);

    SettingsMap LoadAll() override;
    SettingsStoreResult StoreAll(const SettingsMap& values) override;

private:
    std::filesystem::path file_;
};

}  // namespace engine
