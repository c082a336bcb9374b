/*
 * Loads and stores the settings map as JSON text in the browser's localStorage. Two small
 * JavaScript functions do the storage access and turn exceptions into return codes, so the C++
 * side only checks for null or 0. Loading reads the text, parses it and either returns the values
 * or sets the damaged text aside and returns an empty map; storing serialises the whole map and
 * replaces the previous text.
 */
#include "platform/backends/web/local_storage_settings_backend.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "platform/base/json/json_reader.h"

#include "platform/base/debug_log.h"

namespace engine {

namespace {

constexpr const char* kStorageKey = "portrait-race/settings";
constexpr const char* kCorruptSuffix = ".corrupt";

// The stored text (malloc'd, for the caller to free), or null when the key is absent
// or storage cannot be reached.
EM_JS(char*, RaceStorageRead, (const char* key), {
  try {
    const value = window.localStorage.getItem(UTF8ToString(key));
    if (value === null) return 0;
    // Sized in UTF-8 bytes plus the terminating zero, not in JavaScript characters: "é" is one
    // character but needs 3 bytes here.
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  } catch (error) {
    return 0;
  }
});

// 1 when written; 0 when the browser refused (the reason goes to the console).
EM_JS(int, RaceStorageWrite, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (error) {
    console.warn('localStorage refused the settings: ' + error);
    return 0;
  }
});

std::optional<std::string> ReadKey(const char* key) {
  char* text = RaceStorageRead(key);
  if (text == nullptr) return std::nullopt;
  // Copied before the free, so the malloc'd buffer never leaves this function.
  std::string value(text);
  std::free(text);
  return value;
}

// The values, or what is wrong with the stored text.
std::variant<SettingsMap, std::string> Parse(const std::string& text) {
  engine::Json document;
  // A truthy result from ParseJson means failure.
  if (engine::ParseJson(text, document)) return std::string("is not valid JSON");
  if (!document.is_object()) return std::string("is not a JSON object");
  SettingsMap values;
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      // Strings and integers keep their own type in the map. An integer must also fit an int:
      // 3000000000 is valid JSON but falls through to the error below.
      values[key] = value.get<std::string>();
    } else if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
               value.get<long long>() <= std::numeric_limits<int>::max()) {
      values[key] = value.get<int>();
    } else {
      // One unsuitable value rejects the whole document; the entries read so far are discarded
      // with it.
      return "has a value for '" + key + "' that is neither an integer nor a string";
    }
  }
  return values;
}

class LocalStorageSettingsBackend final : public StoredSettingsBackend {
 public:
  SettingsMap LoadAll() override {
    const std::optional<std::string> text = ReadKey(kStorageKey);
    // An absent key is the normal first run, so it yields an empty map without a warning.
    if (!text) return {};
    auto parsed = Parse(*text);
    if (auto* values = std::get_if<SettingsMap>(&parsed)) return std::move(*values);
    const std::string aside = std::string(kStorageKey) + kCorruptSuffix;
    // The damaged text is copied aside now because the next StoreAll overwrites the main key. A
    // later damaged value replaces this copy, as the suffix is fixed.
    RaceStorageWrite(aside.c_str(), text->c_str());
    Debug::LogWarning("localStorage '" + std::string(kStorageKey) + "' " + std::get<std::string>(parsed) +
                      ": kept as '" + aside + "', starting with default settings");
    return {};
  }

  SettingsStoreResult StoreAll(const SettingsMap& values) override {
    engine::Json document = engine::Json::object();
    for (const auto& entry : values) {
      // The visit assigns the value held by each entry, so it becomes a plain JSON number or
      // string, the two kinds Parse accepts.
      std::visit([&](const auto& value) { document[entry.first] = value; }, entry.second);
    }
    // The map replaces everything under the key, so a setting missing from it is gone from storage
    // afterwards.
    if (RaceStorageWrite(kStorageKey, document.dump().c_str()) == 0) {
      return {false, "localStorage '" + std::string(kStorageKey) + "': the browser refused the write"};
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<StoredSettingsBackend> CreateLocalStorageSettingsBackend() {
  return std::make_unique<LocalStorageSettingsBackend>();
}

}  // namespace engine
