#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

using SettingsValue = std::variant<int, std::string>;
using SettingsMap = std::map<std::string, SettingsValue>;

struct SettingsStoreResult {
    bool ok = true;
    std::string error;  // what went wrong, naming the place, when !ok
};

// Where stored settings live between runs (a file on desktop, memory in tests, the
// browser's storage on the web). The store hands over the whole map each time: the
// maps are a handful of keys, and whole writes are what makes them atomic.
class StoredSettingsBackend {
public:
    virtual ~StoredSettingsBackend() = default;

    // Never fails: a backend whose data is damaged reports it and returns what it can
    // (usually nothing), so the game starts with defaults.
    virtual SettingsMap LoadAll() = 0;
    virtual SettingsStoreResult StoreAll(const SettingsMap& values) = 0;
};

}  // namespace engine
