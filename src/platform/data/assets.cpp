#include "platform/data/assets.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "platform/base/debug_log.h"
#include "platform/base/files/regular_file.h"
#include "platform/data/data_files.h"
#include "platform/data/json_file.h"

namespace engine {
namespace {

struct LoadedAsset {
  std::shared_ptr<void> value;
  std::string typeName;
};

struct AssetStore {
  std::string root = "assets";
  std::map<std::string, LoadedAsset, std::less<>> assets;
  // Assets of an earlier root: fields may still point at them.
  std::vector<std::shared_ptr<void>> retired;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
  // Text assets as read, or nothing for one that could not be: each screen that asks
  // again gets the same, and a broken one is reported once.
  std::map<std::string, std::optional<std::string>, std::less<>> texts;
};

AssetStore& Store() {
  static AssetStore store;
  return store;
}

// Reads a tuning asset's fields: values and names of other assets or templates, but no
// scene objects, which an asset outlives.
class AssetReader final : public FieldReader {
 public:
  explicit AssetReader(std::string file) { file_ = std::move(file); }
  bool checking() const override { return false; }
  GameObject* ResolveObject(const Json& in) override { return RefuseSceneReference(in), nullptr; }
  Transform* ResolveTransform(const Json& in) override { return RefuseSceneReference(in), nullptr; }
  Component* ResolveComponent(const Json& in, const ComponentMatch&) override {
    return RefuseSceneReference(in), nullptr;
  }
  void CheckTemplate(const std::string& name) override { data_files::CheckTemplate(*this, name); }
  const void* ResolveAsset(const std::type_info& type, const std::string& name) override {
    return data_files::ResolveAsset(*this, type, name);
  }

 private:
  void RefuseSceneReference(const Json& in) {
    if (!in.is_null()) Expected("nothing (a tuning asset cannot refer to scene objects)", in);
  }
};

// The file's text, or the one line that says why there is none.
std::string ReadText(const std::string& path) {
  RegularFileRead read = ReadDataFile(path);
  if (read.error) throw LoadFailure{path + ": " + *read.error};
  return std::move(read.text);
}

}  // namespace

namespace data_files {

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

std::string Join(std::string_view path, std::string_view key) {
  std::string joined(path);
  if (!joined.empty()) joined += '.';
  joined += key;
  return joined;
}

std::string Index(std::string_view path, size_t index) {
  return std::string(path) + "[" + std::to_string(index) + "]";
}

Json ReadJson(const std::string& path) {
  const std::string text = ReadText(path);
  Json value;
  if (auto error = ParseJson(text, value)) throw LoadFailure{path + ": " + error->Describe()};
  return value;
}

TemplateLookup LookupTemplate(std::string_view name) {
  auto& store = Store();
  if (auto it = store.templates.find(name); it != store.templates.end()) return {it->second.get(), false, {}};
  const std::string file = store.root + "/templates/" + std::string(name) + ".json";
  if (!Exists(file)) return {nullptr, true, file + ": no such template"};
  try {
    auto loaded = std::make_unique<Template>();
    loaded->name = std::string(name);
    loaded->file = file;
    loaded->root = ReadJson(file);
    const Template* found = loaded.get();
    store.templates.emplace(std::string(name), std::move(loaded));
    return {found, false, {}};
  } catch (const LoadFailure& failure) {
    return {nullptr, false, failure.message};
  }
}

AssetLookup LookupAsset(std::string_view name) {
  auto& store = Store();
  if (auto it = store.assets.find(name); it != store.assets.end())
    return {it->second.value.get(), it->second.typeName, false, {}};
  const std::string file = store.root + "/settings/" + std::string(name) + ".json";
  if (!Exists(file)) return {nullptr, {}, true, file + ": no such asset"};
  try {
    const Json doc = ReadJson(file);
    AssetReader reader(file);
    if (!doc.is_object()) reader.Expected("{\"type\": ..., \"fields\": {...}}", doc);
    for (const auto& [key, value] : doc.items())
      if (key != "type" && key != "fields") {
        FieldReader::Step step(reader, key);
        reader.Fail("unknown key (an asset has \"type\" and \"fields\")");
      }
    const Json* type = doc.contains("type") ? &doc["type"] : nullptr;
    const AssetType* assetType = type && type->is_string() ? FindAssetType(type->get<std::string>()) : nullptr;
    if (!assetType) {
      FieldReader::Step step(reader, "type");
      reader.Expected("the name of a tuning asset type", type ? *type : Json());
    }
    auto value = assetType->create();
    if (doc.contains("fields")) {
      FieldReader::Step step(reader, "fields");
      ReadRecord(value.get(), *assetType->fields, doc["fields"], reader);
    }
    auto& loaded = store.assets[std::string(name)];
    loaded = {std::move(value), assetType->name};
    return {loaded.value.get(), loaded.typeName, false, {}};
  } catch (const LoadFailure& failure) {
    return {nullptr, {}, false, failure.message};
  }
}

const void* ResolveAsset(FieldReader& reader, const std::type_info& type, const std::string& name) {
  auto lookup = LookupAsset(name);
  if (lookup.missing) reader.Fail("unknown asset \"" + name + "\"");
  if (!lookup.found) throw LoadFailure{lookup.error};
  const AssetType* wanted = FindAssetType(type);
  if (!wanted || wanted->name != lookup.typeName)
    reader.Fail("expected an asset of type " + (wanted ? wanted->name : std::string("(unregistered)")) +
                ", got \"" + name + "\" (a " + lookup.typeName + ")");
  return lookup.found;
}

}  // namespace data_files

void Assets::SetRoot(std::string directory) {
  auto& store = Store();
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  if (directory == store.root) return;
  store.root = std::move(directory);
  for (auto& [name, asset] : store.assets) store.retired.push_back(std::move(asset.value));
  store.assets.clear();
  store.templates.clear();
  store.texts.clear();
}

const std::string& Assets::Root() { return Store().root; }

std::optional<std::string> Assets::TextAsset(std::string_view name) {
  auto& texts = Store().texts;
  if (const auto it = texts.find(name); it != texts.end()) return it->second;
  const std::string file = Store().root + "/text/" + std::string(name) + ".txt";
  std::optional<std::string> text;
  try {
    text = ReadText(file);
  } catch (const LoadFailure& failure) {
    Debug::LogError(failure.message);
  }
  return texts.emplace(std::string(name), std::move(text)).first->second;
}

std::vector<std::string> Assets::Text(std::string_view name) {
  const std::optional<std::string> text = TextAsset(name);
  std::vector<std::string> lines;
  if (!text) return lines;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Assets::FilesIn(std::string_view subfolder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Store().root + "/" + std::string(subfolder), error))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const void* Assets::GetErased(const std::type_info& type, std::string_view name, std::string* error) {
  auto lookup = data_files::LookupAsset(name);
  const AssetType* wanted = FindAssetType(type);
  if (lookup.found && (!wanted || wanted->name != lookup.typeName)) {
    lookup.found = nullptr;
    lookup.error = Store().root + "/settings/" + std::string(name) + ".json: type: expected " +
                   (wanted ? wanted->name : std::string("a registered asset type")) + ", got \"" +
                   lookup.typeName + "\"";
  }
  if (!lookup.found) {
    if (error)
      *error = lookup.error;
    else
      Debug::LogError(lookup.error);
  }
  return lookup.found;
}

const Template* Templates::Get(std::string_view name) { return Get(name, nullptr); }

const Template* Templates::Get(std::string_view name, std::string* error) {
  auto lookup = data_files::LookupTemplate(name);
  if (!lookup.found) {
    if (error)
      *error = lookup.error;
    else
      Debug::LogError(lookup.error);
  }
  return lookup.found;
}

}  // namespace engine
