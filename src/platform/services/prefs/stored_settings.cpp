/*
 * Serves reads from one shared in-memory map and hands the whole map to the current backend after
 * a change. Setters change the map first and write second, so a refused write loses nothing in
 * memory. UseBackend is the one place that loads, and what it loads replaces the map.
 */
#include "platform/services/prefs/stored_settings.h"

#include <utility>

#include "platform/base/debug_log.h"
#include "platform/services/prefs/memory_settings_backend.h"

namespace engine {

namespace {

struct SettingsStore {
    std::unique_ptr<StoredSettingsBackend> backend = std::make_unique<MemorySettingsBackend>();
    SettingsMap values;
    bool lastWriteFailed = false;
};

SettingsStore& Store() {
    // Built on first use, so code running during static initialisation can already call the store.
    static SettingsStore store;
    return store;
}

void WriteThrough() {
    SettingsStore& store = Store();
    const SettingsStoreResult result = store.backend->StoreAll(store.values);
    // Only the first of a run of failures is logged: fail, fail, ok, fail gives two warnings.
    if (!result.ok && !store.lastWriteFailed) {
        Debug::LogWarning("stored settings: " + result.error + "; keeping changes in memory");
    }
    store.lastWriteFailed = !result.ok;
}

template <typename T>
T Get(const std::string& key, const T& defaultValue) {
    const SettingsMap& values = Store().values;
    const auto found = values.find(key);
    if (found == values.end()) {
        return defaultValue;
    }
    // get_if gives null when the key holds the other type.
    const T* value = std::get_if<T>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

}  // namespace

int StoredSettings::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }

std::string StoredSettings::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}

void StoredSettings::SetInt(const std::string& key, int value) {
    Store().values[key] = value;
    WriteThrough();
}

void StoredSettings::SetString(const std::string& key, const std::string& value) {
    Store().values[key] = value;
    WriteThrough();
}

bool StoredSettings::HasKey(const std::string& key) { return Store().values.contains(key); }

void StoredSettings::DeleteKey(const std::string& key) {
    // An absent key changes nothing, so it costs no write.
    if (Store().values.erase(key) > 0) {
        WriteThrough();
    }
}

void StoredSettings::DeleteAll() {
    Store().values.clear();
    WriteThrough();
}

void StoredSettings::Save() { WriteThrough(); }

void StoredSettings::UseBackend(std::unique_ptr<StoredSettingsBackend> backend) {
    SettingsStore& store = Store();
    // WriteThrough uses the backend unchecked, so a null one is swapped for memory.
    store.backend = backend ? std::move(backend) : std::make_unique<MemorySettingsBackend>();
    store.values = store.backend->LoadAll();
    store.lastWriteFailed = false;
}

}  // namespace engine
