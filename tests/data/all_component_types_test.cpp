// Every registered component type, found in the registry: it loads from a scene file with
// every declared field set to something other than its default, and a clone of the loaded
// object carries the same values. A field missing from a type's declaration, or one that
// reads but does not write back, fails here with the type and field named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "animation/shipped_assets_fixture.h"
#include "platform/audio/audio_clips.h"
#include "platform/data/data_files.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/component_registry.h"
#include "temp_folder.h"

using engine::Json;

namespace {

// Checks one value the way a load's first pass does, and notes which component types the
// value's references ask for.
class ProbeReader final : public engine::FieldReader {
 public:
  explicit ProbeReader(std::string where) { file_ = std::move(where); }
  bool checking() const override { return true; }
  engine::GameObject* ResolveObject(const Json& in) override { return CheckRef(in); }
  engine::Transform* ResolveTransform(const Json& in) override { return CheckRef(in); }
  engine::Component* ResolveComponent(const Json& in, const engine::ComponentMatch& match) override {
    if (!in.is_null()) wanted.push_back(&match);
    return CheckRef(in);
  }
  void CheckTemplate(const std::string& name) override { engine::data_files::CheckTemplate(*this, name); }
  const void* ResolveAsset(const std::type_info& type, const std::string& name) override {
    return engine::data_files::ResolveAsset(*this, type, name);
  }

  std::vector<const engine::ComponentMatch*> wanted;

 private:
  std::nullptr_t CheckRef(const Json& in) {
    if (!in.is_null() && !(in.is_object() && in.size() == 1 && in.contains("ref"))) Expected("a reference", in);
    return nullptr;
  }
};

// Writes references as the live ids of their targets, so a clone that kept them compares equal.
class LiveIdWriter final : public engine::FieldWriter {
 public:
  Json RefTo(const engine::Object* target) override {
    if (!target) return nullptr;
    return Json::array({target->instanceId().index, target->instanceId().generation});
  }
};

const engine::ComponentData* DataOf(const engine::ComponentTypeInfo& type) {
  return static_cast<const engine::ComponentData*>(type.fields.get());
}

// A type with no designer fields is in too: it must still load from a file and clone.
std::vector<std::string> RegisteredTypes() {
  std::vector<std::string> names;
  for (const engine::ComponentTypeInfo* type : engine::ComponentRegistry::All()) {
    const auto* data = DataOf(*type);
    if (data && data->fields) names.push_back(type->name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Names a string field may hold: enum names the field itself lists in its error, and
// every file of the shipped assets by name, stem and path.
std::vector<std::string> AssetNames() {
  std::set<std::string> names;
  const std::filesystem::path root = RACE_DEFAULT_ASSETS_DIR;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const auto relative = std::filesystem::relative(entry.path(), root);
    names.insert(entry.path().stem().string());
    names.insert(entry.path().filename().string());
    names.insert(relative.string());
    names.insert((relative.parent_path() / relative.stem()).string());
  }
  return {names.begin(), names.end()};
}

// Generated values suit each field alone, not what a type asks of its fields together
// (a stage of two floors at least, a wall segment per human): while one lives, loads
// skip those checks, which have tests of their own.
class BuiltChecksOff {
 public:
  BuiltChecksOff() {
    for (const engine::ComponentTypeInfo* type : engine::ComponentRegistry::All()) {
      auto* data = const_cast<engine::ComponentData*>(DataOf(*type));
      if (data && data->checkBuilt) saved_.emplace_back(data, std::exchange(data->checkBuilt, nullptr));
    }
  }
  ~BuiltChecksOff() {
    for (auto& [data, check] : saved_) data->checkBuilt = check;
  }
  BuiltChecksOff(const BuiltChecksOff&) = delete;
  BuiltChecksOff& operator=(const BuiltChecksOff&) = delete;

 private:
  std::vector<std::pair<engine::ComponentData*, void (*)(engine::Component*, engine::FieldReader&)>> saved_;
};

class AllComponentTypes : public ShippedAssetsTest, public ::testing::WithParamInterface<std::string> {
 protected:
  // What a value passed to the check needs: nullopt when refused, else the reference
  // targets it asks for.
  using Check =
      std::function<std::optional<std::vector<const engine::ComponentMatch*>>(const Json&, std::string* refusal)>;

  static Check CheckerFor(const engine::FieldInfo& field, const std::string& where) {
    return [&field, where](const Json& value,
                           std::string* refusal) -> std::optional<std::vector<const engine::ComponentMatch*>> {
      ProbeReader reader(where);
      try {
        field.check(value, reader);
      } catch (const engine::LoadFailure& failure) {
        if (refusal) *refusal = failure.message;
        return std::nullopt;
      }
      return reader.wanted;
    };
  }

  // Values of the same shape as `current`, most likely to be accepted first.
  static std::vector<Json> Candidates(const Json& current, const std::string& refTarget, const std::string& refusal) {
    std::vector<Json> out;
    const Json ref = {{"ref", refTarget}};
    if (current.is_boolean()) out.push_back(!current.get<bool>());
    if (current.is_number_integer() || current.is_number_unsigned()) {
      for (int step : {1, 2, -1}) out.push_back(current.get<int64_t>() + step);
    }
    if (current.is_number_float()) {
      const double value = current.get<double>();
      for (double other : {value + 0.375, value * 0.5 + 0.25, 0.5, 1.0, 2.0}) out.push_back(other);
    }
    if (current.is_array() && !current.empty() &&
        std::all_of(current.begin(), current.end(), [](const Json& v) { return v.is_number(); })) {
      for (double offset : {0.25, 0.125}) {
        Json shifted = Json::array();
        for (const auto& v : current) shifted.push_back(v.get<double>() * 0.5 + offset);
        out.push_back(shifted);
      }
    }
    if (current.is_object() && current.contains("quaternion")) out.push_back(Json::array({10, 20, 30}));
    if (current.is_string() || current.is_null()) {
      // An enum lists its names when refused.
      static const std::regex quoted("\"([^\"]*)\"");
      for (auto it = std::sregex_iterator(refusal.begin(), refusal.end(), quoted); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
      out.push_back(ref);
      out.push_back("sample text");
      for (const auto& name : AssetNames()) out.push_back(name);
      out.push_back("box");  // a built-in mesh
      out.push_back("#336699");
    }
    if (current.is_null()) {
      out.push_back(Json::array({0.25, 0.5, 0.75}));
      out.push_back(Json::object());
    }
    if (current.is_array() && current.empty()) {
      std::vector<Json> items{Json(3), Json(0.5), Json(true), {{"target", ref}, {"method", "Play"}}};
      for (const Json& item : Candidates(Json(), refTarget, refusal)) items.push_back(item);
      for (const Json& item : items) out.push_back(Json::array({item}));
    }
    return out;
  }

  // A value unlike `current` that the check accepts; for records and lists, one member
  // changed at a time until each has moved.
  static std::optional<Json> Sample(const Json& current, const Check& accepts, const std::string& refTarget,
                                    std::vector<const engine::ComponentMatch*>& wanted) {
    if (current.is_object() && !current.contains("quaternion") && !current.empty()) {
      Json changed = current;
      bool any = false;
      for (auto& [key, member] : current.items()) {
        Check memberAccepts = [&](const Json& value, std::string* refusal) {
          Json whole = changed;
          whole[key] = value;
          return accepts(whole, refusal);
        };
        if (auto value = Sample(member, memberAccepts, refTarget, wanted)) {
          changed[key] = *value;
          any = true;
        }
      }
      return any ? std::optional<Json>(changed) : std::nullopt;
    }
    if (current.is_array() && !current.empty() && !current[0].is_number()) {
      Json changed = current;
      Check itemAccepts = [&](const Json& value, std::string* refusal) {
        Json whole = changed;
        whole[0] = value;
        return accepts(whole, refusal);
      };
      if (auto value = Sample(current[0], itemAccepts, refTarget, wanted)) {
        changed[0] = *value;
        return changed;
      }
      return std::nullopt;
    }
    std::string refusal;
    // Asked for a name nobody uses, an enum lists its own.
    if (current.is_string() || current.is_null()) accepts("no such name at all", &refusal);
    if (current.is_array() && current.empty()) accepts(Json::array({"no such name at all"}), &refusal);
    for (const Json& candidate : Candidates(current, refTarget, refusal)) {
      if (candidate == current) continue;
      if (auto asks = accepts(candidate, firstRefusal.empty() ? &firstRefusal : nullptr)) {
        wanted.insert(wanted.end(), asks->begin(), asks->end());
        return candidate;
      }
    }
    return std::nullopt;
  }

  // Why the first value tried for a field was refused, for the failure message.
  static inline std::string firstRefusal;

  void SetUp() override {
    ShippedAssetsTest::SetUp();
    engine::AudioClips::LoadFolder(std::string(RACE_DEFAULT_ASSETS_DIR) + "/sounds");
  }

  static engine::GameObject* FindRoot(const std::string& name) {
    for (engine::GameObject* root : world().RootObjects())
      if (root->name() == name) return root;
    return nullptr;
  }

  // The data layer's own probe names a tuning asset that exists only in its tests' folder.
  static bool LivesOnlyInDataTests(const std::string& typeName) { return typeName == "AllKinds"; }

  static const engine::ComponentTypeInfo* TypeAccepted(const engine::ComponentMatch& match) {
    for (const engine::ComponentTypeInfo* type : engine::ComponentRegistry::All())
      if (type->type == match.type) return type;
    for (const engine::ComponentTypeInfo* type : engine::ComponentRegistry::All())
      if (match.accepts(*type) && type->name != "Transform") return type;
    return nullptr;
  }

  static Json Written(const engine::FieldInfo& field, const engine::Component& component) {
    const auto* data = DataOf(*engine::ComponentRegistry::Find(component.typeName()));
    LiveIdWriter writer;
    return field.write(data->record(const_cast<engine::Component*>(&component)), writer);
  }

  std::string WriteScene(const Json& scene) {
    return folder_.Write("scene" + std::to_string(++written_) + ".json", scene.dump(2)).string();
  }

  TempFolder folder_;
  int written_ = 0;
};

TEST_P(AllComponentTypes, LoadsEveryFieldAndACloneCarriesThem) {
  const std::string typeName = GetParam();
  if (LivesOnlyInDataTests(typeName)) GTEST_SKIP() << "covered by the data layer tests";
  const engine::ComponentTypeInfo& type = *engine::ComponentRegistry::Find(typeName);
  const engine::FieldList& fields = *DataOf(type)->fields;

  // Defaults as a fresh component writes them; an inactive object never wakes.
  engine::GameObject& fresh = world().CreateObject("fresh");
  fresh.SetActive(false);
  engine::Component* blank = fresh.AddComponent(type);
  ASSERT_NE(blank, nullptr);

  Json values = Json::object();
  Json objects = Json::array();
  for (const engine::FieldInfo& field : fields.fields) {
    const std::string where = typeName + "." + field.name;
    const std::string refTarget = "target_" + field.name;
    std::vector<const engine::ComponentMatch*> wanted;
    firstRefusal.clear();
    const auto sample = Sample(Written(field, *blank), CheckerFor(field, where), refTarget, wanted);
    ASSERT_TRUE(sample) << typeName << ": found no value other than the default for field \"" << field.name
                        << "\" (default " << Written(field, *blank).dump() << "; first refusal: " << firstRefusal << ")";
    values[field.name] = *sample;
    Json target = {{"id", refTarget}, {"name", refTarget}, {"active", false}, {"components", Json::array()}};
    for (const engine::ComponentMatch* match : wanted) {
      const engine::ComponentTypeInfo* targetType = TypeAccepted(*match);
      ASSERT_NE(targetType, nullptr) << typeName << "." << field.name << ": no registered type to point at";
      target["components"].push_back({{"type", targetType->name}});
    }
    objects.push_back(target);
  }
  world().Destroy(fresh);
  Frame();

  objects.push_back({{"name", "subject"},
                     {"active", false},
                     {"components", Json::array({{{"type", typeName}, {"fields", values}}})}});
  const Json scene = {{"objects", objects}};
  const BuiltChecksOff generatedValues;
  const auto error = engine::LoadSceneFile(WriteScene(scene));
  ASSERT_EQ(error, std::nullopt) << typeName << " with every field set:\n" << values.dump(2);

  engine::GameObject* subject = FindRoot("subject");
  ASSERT_NE(subject, nullptr);
  engine::Component* loaded = subject->GetComponent<engine::Component>();
  for (engine::Component* c : subject->GetComponents<engine::Component>())
    if (c->typeName() == typeName) loaded = c;
  ASSERT_NE(loaded, nullptr);

  engine::GameObject& otherFresh = world().CreateObject("fresh again");
  otherFresh.SetActive(false);
  const engine::Component* defaults = otherFresh.AddComponent(type);

  engine::GameObject* copy = engine::Instantiate(*subject);
  ASSERT_NE(copy, nullptr);
  const engine::Component* cloned = nullptr;
  for (engine::Component* c : copy->GetComponents<engine::Component>())
    if (c->typeName() == typeName) cloned = c;
  ASSERT_NE(cloned, nullptr);

  for (const engine::FieldInfo& field : fields.fields) {
    const Json original = Written(field, *loaded);
    EXPECT_NE(original, Written(field, *defaults))
        << typeName << "." << field.name << ": the file set " << values[field.name].dump()
        << " but the loaded component still has its default";
    EXPECT_EQ(Written(field, *cloned), original)
        << typeName << "." << field.name << ": the clone does not carry the original's value";
  }
}

INSTANTIATE_TEST_SUITE_P(Registered, AllComponentTypes, ::testing::ValuesIn(RegisteredTypes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
