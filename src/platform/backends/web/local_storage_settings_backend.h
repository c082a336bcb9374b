#pragma once

#include <memory>

#include "platform/services/prefs/stored_settings_backend.h"

namespace engine {

// Stored settings in the browser's localStorage, as one JSON object under one key (the
// same shape as the desktop file), so every write is whole. A damaged value is kept
// under "<key>.corrupt" with one warning and the game starts with defaults. Storage the
// browser refuses (private mode, quota) is reported by StoreAll, never thrown.
std::unique_ptr<StoredSettingsBackend> CreateLocalStorageSettingsBackend();

}  // namespace engine
