#pragma once

#include "platform/services/prefs/stored_settings_backend.h"

namespace engine {

// Keeps the values for the life of the backend object; nothing reaches the disk.
class MemorySettingsBackend final : public StoredSettingsBackend {
public:
    MemorySettingsBackend() = default;
    explicit MemorySettingsBackend(SettingsMap initial);

    SettingsMap LoadAll() override;
    SettingsStoreResult StoreAll(const SettingsMap& values) override;

private:
    SettingsMap values_;
};

}  // namespace engine
