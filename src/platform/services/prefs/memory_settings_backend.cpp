/*
 * Holds the settings map in memory: a store replaces the whole map, and a load returns a copy of
 * it.
 */
#include "platform/services/prefs/memory_settings_backend.h"

#include <utility>

namespace engine {

MemorySettingsBackend::MemorySettingsBackend(SettingsMap initial) : values_(std::move(initial)) {}

SettingsMap MemorySettingsBackend::LoadAll() { return values_; }

SettingsStoreResult MemorySettingsBackend::StoreAll(const SettingsMap& values) {
    values_ = values;
    return {};
}

}  // namespace engine
