#pragma once

#include <memory>
#include <string>

#include "platform/services/prefs/stored_settings_backend.h"

namespace engine {

// The persistent key-value store game code uses for the player's progress and choices.
// Values are integers or strings; reading a key as the other type, or a key that is not
// there, gives the default. Every change is handed to the backend at once, so progress
// survives a crash or a closed tab. A write the backend refuses is logged as a warning
// (once until writes succeed again) and the values stay in memory; the next change or
// Save() tries again.
class StoredSettings {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    // Replaces the backend and loads its values, dropping what the old one held in
    // memory. Until called the store is an empty in-memory one.
    static void UseBackend(std::unique_ptr<StoredSettingsBackend> backend);
};

}  // namespace engine
