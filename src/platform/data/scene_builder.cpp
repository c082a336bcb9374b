/*
 * Turns JSON descriptions of objects into live GameObjects, whether they come from a scene file, a
 * template or a live object being cloned. Builder first plans the JSON as a tree of PlanObjects,
 * can then check the field values without making anything, and last creates the objects and writes
 * their fields. Creation finishes before fields are written, so references may point forward,
 * backward or in circles. Ids resolve within a Scope, one for each file or template instance.
 * CloneWriter writes a live subtree in the same format so that cloning uses the same planner, and
 * a template keeps its plan for later builds.
 */
#include <algorithm>
#include <deque>
#include <unordered_map>

#include "platform/base/debug_log.h"
#include "platform/data/assets.h"
#include "platform/data/data_files.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_loader.h"

namespace engine {

namespace {
// A file of more objects than this is no designed scene (the largest shipped one has 307)
// and would take its load many seconds and gigabytes.
constexpr std::size_t kMaxObjectsPerFile = 4096;

struct Scope;
struct PlanObject;

// One field value to set, with where it came from: an override reads in the placing file.
struct FieldValue {
  const FieldInfo* field;
  // Points into the JSON being planned, which must therefore outlive the plan and its builds.
  const Json* value;
  // The file whose ids a reference in this value is looked up in, and whose name its errors carry.
  const Scope* scope;
  std::string path;
};

struct PlanComponent {
  const ComponentTypeInfo* type = nullptr;
  // Null for a type registered without field data; values is then empty, since no field name can
  // be found.
  const ComponentData* data = nullptr;
  // Where its fields are written, for what its type checks once it is built.
  const Scope* scope = nullptr;
  std::string fieldsPath;
  bool enabled = true;
  std::vector<FieldValue> values;
  PlanObject* owner = nullptr;
  // Set by Create and overwritten by the next build, so it is meaningful only for the latest one.
  Component* live = nullptr;
};

// An object as a file describes it, fully checked before any GameObject exists.
struct PlanObject {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();
  std::vector<PlanComponent> components;
  std::vector<PlanObject> children;
  GameObject* live = nullptr;
};

// The ids of one file, or of one template instance: references resolve inside it.
struct Scope {
  std::string file;
  // Counts the objects written in this file. A placed template adds one here, and its contents
  // count in a scope of their own.
  std::size_t objectCount = 0;
  // The maps hold addresses inside the plan's vectors, so those vectors must not reallocate once
  // an id is registered.
  std::unordered_map<std::string, PlanObject*> objects;
  std::unordered_map<std::string, PlanComponent*> components;
};

// Where a build's objects come from: files, or a live object written out for cloning
// (which may also refer to live objects outside the copy).
enum class Source { File, Clone };

struct RootPose {
  Vector3 position;
  Quaternion rotation;
};

// Searches the registry for the name to show in messages; a type that is not registered is just
// called "component".
std::string ComponentTypeName(const std::type_info& type) {
  for (const ComponentTypeInfo* info : ComponentRegistry::All())
    if (info->type == std::type_index(type)) return info->name;
  return "component";
}

// Lists what could have been written, for the unknown field message: a type T with fields a and b
// gives "T has a, b".
std::string FieldNames(const PlanComponent& component) {
  if (!component.data || component.data->fields->fields.empty()) return component.type->name + " has no fields";
  std::string names = component.type->name + " has ";
  const auto& fields = component.data->fields->fields;
  for (size_t i = 0; i < fields.size(); ++i) names += (i ? ", " : "") + fields[i].name;
  return names;
}

class Builder final : public FieldReader {
 public:
  explicit Builder(Source source) : source_(source) {}

  // Plans the entries of "objects" as roots. A document without that key is a valid empty scene,
  // but any other key is refused.
  void PlanScene(const Json& doc, const std::string& file) {
    Scope& scope = NewScope(file);
    if (!doc.is_object()) FailAt(file, "", "expected {\"objects\": [...]}");
    for (const auto& [key, value] : doc.items())
      if (key != "objects") FailAt(file, key, "unknown key (a scene has \"objects\")");
    if (!doc.contains("objects")) return;
    const Json& objects = doc["objects"];
    if (!objects.is_array()) ExpectedAt(file, "objects", "an array of objects", objects);
    // Reserved in full before planning starts: registered ids and component owners keep PlanObject
    // addresses, which a growing vector would leave dangling.
    roots_.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
      PlanObjectInto(roots_.emplace_back(), objects[i], scope, data_files::Index("objects", i));
  }

  // The template's own name goes on the stack first, so a placement of the same template anywhere
  // inside it is caught by PlanPlacement.
  void PlanTemplate(const Template& source) {
    templateStack_.push_back(source.name);
    roots_.reserve(1);
    PlanObjectInto(roots_.emplace_back(), source.root, NewScope(source.file), "");
    templateStack_.pop_back();
  }

  // The description stands where a file name would, so a failure while cloning says which object
  // was being copied.
  void PlanClone(const Json& object, const std::string& description) {
    roots_.reserve(1);
    PlanObjectInto(roots_.emplace_back(), object, NewScope(description), "");
  }

  // Reads every value into scratch storage: all errors surface before anything is built.
  void Check() {
    // While this is set the Resolve methods still test that a reference exists and fits its type,
    // but return null, as there are no live objects yet.
    checking_ = true;
    for (auto& root : roots_) ReadFields(root, [](PlanComponent&) -> void* { return nullptr; });
    checking_ = false;
  }

  // The roots made, in room kept for the next build: valid until then.
  const std::vector<GameObject*>& Build(Transform* parent, const std::optional<RootPose>& pose) {
    std::vector<GameObject*>& made = made_;
    made.clear();
    // The batch is declared outside the try block, so it is still open while the catch clause
    // destroys objects and closes after that.
    World& world = World::Current();
    World::LifecycleBatch batch(world);
    try {
      // The whole tree is created before a field is read. Reading while creating would find live
      // still null for a reference to an object further down the file.
      for (auto& root : roots_) made.push_back(&Create(root, parent));
      // Only the first root takes the pose, which is enough because the callers that pass one plan
      // a single root. It replaces the position and rotation from the plan and leaves the scale.
      if (pose && !made.empty()) made[0]->transform().SetPositionAndRotation(pose->position, pose->rotation);
      for (auto& root : roots_) ReadFields(root, [](PlanComponent& c) { return c.data->record(c.live); });
      // Runs after the fields of all roots are written, since a check may follow a reference from
      // one component to another.
      for (auto& root : roots_) CheckBuilt(root);
    } catch (...) {
      // Destroys the roots already listed, then passes the failure on to the caller's Guarded.
      for (GameObject* object : made) world.DestroyImmediate(*object);
      throw;
    }
    return made;
  }

  bool checking() const override { return checking_; }

  // The id of a component is accepted here as well and gives its owner, because Lookup fills in
  // object for both kinds of id.
  GameObject* ResolveObject(const Json& in) override {
    Target target = Lookup(in);
    if (target.isLive) return dynamic_cast<GameObject*>(target.live);
    if (!target.object) return nullptr;
    return checking_ ? nullptr : target.object->live;
  }

  // There is no planned Transform component; the id of an object, or of a component on it, stands
  // for that object's transform.
  Transform* ResolveTransform(const Json& in) override {
    Target target = Lookup(in);
    if (target.isLive) return dynamic_cast<Transform*>(target.live);
    if (!target.object || checking_) return nullptr;
    return &target.object->live->transform();
  }

  // A component's id must name a component of a fitting type. An object's id picks the first
  // fitting component in the order the file lists them. Both tests also run while checking, so a
  // wrong reference is reported before anything is built.
  Component* ResolveComponent(const Json& in, const ComponentMatch& match) override {
    Target target = Lookup(in);
    if (target.isLive) return match.cast(dynamic_cast<Component*>(target.live));
    if (!target.object) return nullptr;
    PlanComponent* found = target.component;
    const std::string id = in["ref"].get<std::string>();
    if (found) {
      if (!match.accepts(*found->type))
        Fail("expected a reference to a " + ComponentTypeName(match.type) + ", got \"" + id + "\" (a " +
             found->type->name + ")");
    } else {
      for (auto& candidate : target.object->components)
        if (match.accepts(*candidate.type)) {
          found = &candidate;
          break;
        }
      if (!found) Fail("expected a reference to a " + ComponentTypeName(match.type) + ", but \"" + id + "\" has none");
    }
    // While checking, found->live has nothing to offer, so null is returned once the tests above
    // have passed.
    return checking_ ? nullptr : match.cast(found->live);
  }

  void CheckTemplate(const std::string& name) override { data_files::CheckTemplate(*this, name); }

  const void* ResolveAsset(const std::type_info& type, const std::string& name) override {
    return data_files::ResolveAsset(*this, type, name);
  }

 private:
  // What a reference leads to: a planned object, a live one when isLive is set, or nothing when it
  // is left at its defaults, as for null.
  struct Target {
    PlanObject* object = nullptr;  // the object named, or the owner of the component named
    PlanComponent* component = nullptr;
    bool isLive = false;
    Object* live = nullptr;
  };

  Scope& NewScope(const std::string& file) {
    Scope& scope = scopes_.emplace_back();
    scope.file = file;
    return scope;
  }

  // Used while planning, where the full path is already at hand as text. It replaces whatever path
  // the reader held; an empty path leaves no part, so the message is about the file as a whole.
  [[noreturn]] void FailAt(const std::string& file, const std::string& path, std::string_view message) {
    file_ = file;
    path_.assign(1, PathPart{path, 0});
    if (path.empty()) path_.clear();
    Fail(message);
  }

  [[noreturn]] void ExpectedAt(const std::string& file, const std::string& path, std::string_view what,
                               const Json& got) {
    FailAt(file, path, "expected " + std::string(what) + ", got " + DescribeJson(got));
  }

  // The path shown in messages, written into the room of the last one: a template's
  // fields are read again for every instance.
  void SetPath(const std::string& path) {
    // Drops parts left below the first, then reuses that one for the whole path.
    path_.resize(1);
    path_[0].key = path;
    path_[0].index = 0;
  }

  // Sets the file and path before reading, so a failure inside the codec names this value. It
  // suits plain values read during planning; references must wait for ReadFields, which sets
  // scope_.
  template <class V>
  void ReadAt(V& out, const Json& in, const std::string& file, const std::string& path) {
    file_ = file;
    SetPath(path);
    FieldCodec<V>::Read(out, in, *this);
  }

  // Follows a reference in the scope that ReadFields set last. Null gives an empty Target, and an
  // id that is not found is a failure, not null.
  Target Lookup(const Json& in) {
    if (in.is_null()) return {};
    // The "live" form is accepted for clones alone. In a scene or template file it falls through
    // to the test below and is refused as a malformed reference.
    if (source_ == Source::Clone && in.is_object() && in.contains("live")) {
      const Json& id = in["live"];
      return {nullptr, nullptr, true, Object::Resolve({id[0].get<uint32_t>(), id[1].get<uint32_t>()})};
    }
    if (!in.is_object() || in.size() != 1 || !in.contains("ref") || !in["ref"].is_string())
      Expected("a reference {\"ref\": \"<id>\"} or null", in);
    const std::string& id = in["ref"].get_ref<const std::string&>();
    // Which map is searched first does not matter, because RegisterId keeps an id out of one when
    // the other has it.
    if (auto it = scope_->objects.find(id); it != scope_->objects.end()) return {it->second, nullptr, false, nullptr};
    if (auto it = scope_->components.find(id); it != scope_->components.end())
      return {it->second->owner, it->second, false, nullptr};
    Fail("dangling reference: no object or component has the id \"" + id + "\" in this file");
  }

  // Takes either an object or a component, with the other pointer null. The id must be new to both
  // maps, since a reference does not say which kind it means.
  void RegisterId(Scope& scope, const Json& id, const std::string& path, PlanObject* object,
                  PlanComponent* component) {
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) ExpectedAt(scope.file, path, "an id string", id);
    const std::string& text = id.get_ref<const std::string&>();
    if (scope.objects.count(text) || scope.components.count(text))
      FailAt(scope.file, path, "the id \"" + text + "\" is used twice in this file");
    if (object)
      scope.objects.emplace(text, object);
    else
      scope.components.emplace(text, component);
  }

  // Keys an object and a template placement share. False when the key is not one of them.
  bool PlanCommonKey(PlanObject& out, const std::string& key, const Json& value, const Scope& scope,
                     const std::string& path) {
    // Writes to out only for keys that are present. A placement calls this on an object the
    // template has already filled in, so the keys it leaves out keep the template's values.
    if (key == "name") {
      ReadAt(out.name, value, scope.file, path);
    } else if (key == "tag") {
      ReadAt(out.tag, value, scope.file, path);
      // A clone skips this test and takes the tag its original has, even when the project does not
      // list it.
      if (source_ == Source::File && !ProjectSettings::Get().IsTag(out.tag))
        FailAt(scope.file, path, "unknown tag \"" + out.tag + "\" (not in the project's tags)");
    } else if (key == "layer") {
      // A name is looked up in the current project settings, where an unknown one gives -1. A
      // number is taken as it is if it lies from 0 to 31, and that is the form CloneWriter passes
      // on.
      if (value.is_string()) {
        out.layer = ProjectSettings::Get().NameToLayer(value.get<std::string>());
        if (out.layer < 0) FailAt(scope.file, path, "unknown layer \"" + value.get<std::string>() + "\"");
      } else {
        ReadAt(out.layer, value, scope.file, path);
        if (out.layer < 0 || out.layer >= ProjectSettings::kLayerCount)
          ExpectedAt(scope.file, path, "a layer name or a number from 0 to 31", value);
      }
    } else if (key == "active") {
      ReadAt(out.active, value, scope.file, path);
    } else if (key == "position") {
      ReadAt(out.position, value, scope.file, path);
    } else if (key == "rotation") {
      ReadAt(out.rotation, value, scope.file, path);
    } else if (key == "scale") {
      ReadAt(out.scale, value, scope.file, path);
    } else {
      return false;
    }
    return true;
  }

  // Plans one object and, by recursion, its children. References are not followed here, so an id
  // may be registered after the fields that use it.
  void PlanObjectInto(PlanObject& out, const Json& in, Scope& scope, const std::string& path) {
    if (!in.is_object()) ExpectedAt(scope.file, path, "an object", in);
    // The count goes up before the test, so object 4096 is accepted and object 4097 is refused.
    if (++scope.objectCount > kMaxObjectsPerFile)
      FailAt(scope.file, path, "more than " + std::to_string(kMaxObjectsPerFile) + " objects in one file");
    if (in.contains("template")) return PlanPlacement(out, in, scope, path);
    for (const auto& [key, value] : in.items()) {
      const std::string at = data_files::Join(path, key);
      if (PlanCommonKey(out, key, value, scope, at)) continue;
      if (key == "id") {
        RegisterId(scope, value, at, &out, nullptr);
      } else if (key == "components") {
        if (!value.is_array()) ExpectedAt(scope.file, at, "an array of components", value);
        // Sized once for the same reason as roots_: the scope keeps the address of a component
        // that has an id.
        out.components.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i)
          PlanComponentInto(out.components.emplace_back(), value[i], scope, data_files::Index(at, i), out);
      } else if (key == "children") {
        if (!value.is_array()) ExpectedAt(scope.file, at, "an array of objects", value);
        // The children must stay in place too, as their ids and the owner pointers of their
        // components refer to them.
        out.children.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i)
          PlanObjectInto(out.children.emplace_back(), value[i], scope, data_files::Index(at, i));
      } else {
        FailAt(scope.file, at,
               "unknown key (an object has id, name, tag, layer, active, position, rotation, scale, components, "
               "children or template)");
      }
    }
  }

  void PlanComponentInto(PlanComponent& out, const Json& in, Scope& scope, const std::string& path,
                         PlanObject& owner) {
    // Set before the keys are read, because an object reference through this component's id goes
    // by way of owner.
    out.owner = &owner;
    out.scope = &scope;
    out.fieldsPath = data_files::Join(path, "fields");
    if (!in.is_object()) ExpectedAt(scope.file, path, "a component {\"type\": ..., \"fields\": {...}}", in);
    const std::string typePath = data_files::Join(path, "type");
    // A const Json may not be indexed by a key it lacks, so a missing type is reported through a
    // null value instead.
    if (!in.contains("type") || !in["type"].is_string())
      ExpectedAt(scope.file, typePath, "a component type name", in.contains("type") ? in["type"] : Json());
    const std::string& typeName = in["type"].get_ref<const std::string&>();
    out.type = ComponentRegistry::Find(typeName);
    // An object has its transform from the start, and its pose is set through position, rotation
    // and scale, so Transform is refused as a component.
    if (!out.type || out.type->type == std::type_index(typeid(Transform)))
      FailAt(scope.file, typePath, "unknown component type \"" + typeName + "\"");
    out.data = static_cast<const ComponentData*>(out.type->fields.get());
    for (const auto& [key, value] : in.items()) {
      const std::string at = data_files::Join(path, key);
      if (key == "type") continue;
      if (key == "id") {
        RegisterId(scope, value, at, nullptr, &out);
      } else if (key == "enabled") {
        ReadAt(out.enabled, value, scope.file, at);
      } else if (key == "fields") {
        if (!value.is_object()) ExpectedAt(scope.file, at, "an object of field values", value);
        // Values are matched to their fields here but not read. Their references can be resolved
        // only when the whole scope has been planned.
        out.values.reserve(value.size());
        for (const auto& [fieldName, fieldValue] : value.items()) {
          const std::string fieldPath = data_files::Join(at, fieldName);
          const FieldInfo* field = out.data ? out.data->fields->Find(fieldName) : nullptr;
          if (!field) FailAt(scope.file, fieldPath, "unknown field; " + FieldNames(out));
          out.values.push_back({field, &fieldValue, &scope, fieldPath});
        }
      } else {
        FailAt(scope.file, at, "unknown key (a component has type, id, enabled and fields)");
      }
    }
  }

  // Plans the template's root straight into out and then lays the placement's own keys over it.
  // The object thus has two scopes: its contents use the template's ids, while the placement's id
  // belongs to the placing file.
  void PlanPlacement(PlanObject& out, const Json& in, Scope& scope, const std::string& path) {
    const std::string templatePath = data_files::Join(path, "template");
    const Json& nameValue = in["template"];
    if (!nameValue.is_string()) ExpectedAt(scope.file, templatePath, "a template name", nameValue);
    const std::string& name = nameValue.get_ref<const std::string&>();
    // Catches indirect loops as well: if A places B and B places A, the stack holds A and B when A
    // turns up again. Without this the planning would not end. Placing one template twice side by
    // side is fine, as its name is popped in between.
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end())
      FailAt(scope.file, templatePath, "the template \"" + name + "\" places itself");
    auto lookup = data_files::LookupTemplate(name);
    if (lookup.missing) FailAt(scope.file, templatePath, "unknown template \"" + name + "\"");
    // The template was found but could not be loaded, so its own message goes out as it is,
    // without the place of the placement.
    if (!lookup.found) throw LoadFailure{lookup.error};
    templateStack_.push_back(name);
    // The new scope lets two placements of one template use the same inner ids without a clash.
    // Paths start empty because they are counted from the template file's root.
    PlanObjectInto(out, lookup.found->root, NewScope(lookup.found->file), "");
    templateStack_.pop_back();

    // Comes after the template is planned, so the placement wins. With nested templates the
    // outermost placement is applied last and has the final say.
    for (const auto& [key, value] : in.items()) {
      const std::string at = data_files::Join(path, key);
      if (key == "template" || PlanCommonKey(out, key, value, scope, at)) continue;
      if (key == "id") {
        RegisterId(scope, value, at, &out, nullptr);
      } else if (key == "overrides") {
        if (!value.is_object()) ExpectedAt(scope.file, at, "an object of \"<Type>.<field>\": value", value);
        for (const auto& [target, overrideValue] : value.items())
          ApplyOverride(out, target, overrideValue, scope, data_files::Join(at, target));
      } else {
        FailAt(scope.file, at,
               "unknown key (a template placement has template, id, name, tag, layer, active, position, rotation, "
               "scale and overrides)");
      }
    }
  }

  void ApplyOverride(PlanObject& root, const std::string& target, const Json& value, const Scope& scope,
                     const std::string& path) {
    // For "Arm/Hand/Light.color" the last slash is at 8, the member is "Light.color" and its dot
    // is at 5. Both sides of the dot must be non-empty.
    const size_t slash = target.rfind('/');
    const std::string member = slash == std::string::npos ? target : target.substr(slash + 1);
    const size_t dot = member.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == member.size())
      FailAt(scope.file, path, "expected \"<ComponentType>.<field>\" or \"<child/path>/<ComponentType>.<field>\"");
    PlanObject* object = &root;
    if (slash != std::string::npos) {
      size_t start = 0;
      // In the same example start goes 0, 4, 9, visiting "Arm" and then "Hand", and stops once it
      // is past the slash at 8. The find cannot miss, since start is never beyond the last slash.
      // Where siblings share a name, the first is taken.
      while (start <= slash) {
        const size_t end = target.find('/', start);
        const std::string childName = target.substr(start, end - start);
        auto it = std::find_if(object->children.begin(), object->children.end(),
                               [&](const PlanObject& child) { return child.name == childName; });
        if (it == object->children.end())
          FailAt(scope.file, path, "the template has no child \"" + childName + "\" under \"" + object->name + "\"");
        object = &*it;
        start = end + 1;
      }
    }
    const std::string typeName = member.substr(0, dot), fieldName = member.substr(dot + 1);
    auto component = std::find_if(object->components.begin(), object->components.end(),
                                  [&](const PlanComponent& c) { return c.type->name == typeName; });
    if (component == object->components.end())
      FailAt(scope.file, path, "\"" + object->name + "\" has no " + typeName + " component");
    const FieldInfo* field = component->data ? component->data->fields->Find(fieldName) : nullptr;
    if (!field) FailAt(scope.file, path, "unknown field; " + FieldNames(*component));
    FieldValue replacement{field, &value, &scope, path};
    // Replaces the template's value instead of adding a second one, which would have the old value
    // checked and read as well. The new entry carries the placing file's scope, so a reference in
    // it uses that file's ids.
    auto existing = std::find_if(component->values.begin(), component->values.end(),
                                 [&](const FieldValue& v) { return v.field == field; });
    if (existing != component->values.end())
      *existing = std::move(replacement);
    else
      component->values.push_back(std::move(replacement));
  }

  // One walk serves both passes: checking tests the values, and building writes them into the
  // record that recordOf returns for the live component.
  template <class RecordOf>
  void ReadFields(PlanObject& object, const RecordOf& recordOf) {
    for (auto& component : object.components) {
      // Without values the record is not asked for. This matters because such a component may have
      // null data, which the building callback would follow.
      void* record = component.values.empty() ? nullptr : recordOf(component);
      for (const auto& value : component.values) {
        file_ = value.scope->file;
        SetPath(value.path);
        // Set for each value and not for each component, since an override may sit beside values
        // from the template's own file.
        scope_ = value.scope;
        if (checking_)
          value.field->check(*value.value, *this);
        else
          value.field->read(record, *value.value, *this);
      }
    }
    for (auto& child : object.children) ReadFields(child, recordOf);
  }

  // What a type needs of its fields together (a list that is not empty, references that
  // agree), asked once every field of the build holds its value.
  void CheckBuilt(PlanObject& object) {
    for (auto& component : object.components) {
      if (!component.data || !component.data->checkBuilt) continue;
      // A failure here may concern several fields at once, so the message points to the
      // component's fields as a whole, in the file that declares the component.
      file_ = component.scope->file;
      SetPath(component.fieldsPath);
      component.data->checkBuilt(component.live, *this);
    }
    for (auto& child : object.children) CheckBuilt(child);
  }

  // Makes the object with its components and children but reads no field values. Storing live in
  // the plan is what lets ReadFields and the Resolve methods find the new objects afterwards.
  GameObject& Create(PlanObject& plan, Transform* parent) {
    GameObject& object = World::Current().CreateObject(plan.name, parent);
    plan.live = &object;
    object.SetTag(plan.tag);
    object.SetLayer(plan.layer);
    // Done before the components are added, so they join an object that is already inactive.
    if (!plan.active) object.SetActive(false);
    Transform& transform = object.transform();
    transform.SetLocalPosition(plan.position);
    transform.SetLocalRotation(plan.rotation);
    transform.SetLocalScale(plan.scale);
    for (auto& component : plan.components) {
      component.live = component.type->addTo(object);
      if (!component.enabled) component.live->SetEnabled(false);
    }
    for (auto& child : plan.children) Create(child, &transform);
    return object;
  }

  Source source_;
  bool checking_ = false;
  // Null until ReadFields runs, so Lookup must not be reached during planning.
  const Scope* scope_ = nullptr;
  // A deque, because nested templates add scopes while references to earlier ones are in use, and
  // adding at its end leaves those in place.
  std::deque<Scope> scopes_;
  std::vector<PlanObject> roots_;
  // The templates being planned right now, outermost first.
  std::vector<std::string> templateStack_;
  std::vector<GameObject*> made_;
};

// Writes a live object out in the template format; references inside the subtree become
// ids of the copy, references outside keep pointing at their live targets.
class CloneWriter final : public FieldWriter {
 public:
  // Ids are given to the whole subtree before anything is written, so RefTo can recognise a target
  // that Write has not come to yet.
  explicit CloneWriter(const GameObject& root) { AssignIds(root); }

  // Null stays null, a target in the subtree gives something like {"ref": "#3"}, and one outside
  // gives {"live": [index, generation]}, which Lookup resolves when the copy is built.
  Json RefTo(const Object* target) override {
    if (!target) return nullptr;
    if (auto it = ids_.find(target); it != ids_.end()) return Json{{"ref", it->second}};
    return Json{{"live", {target->instanceId().index, target->instanceId().generation}}};
  }

  Json Write(const GameObject& object) {
    const Transform& transform = object.transform();
    Json out = {{"id", ids_.at(&object)},
                {"name", object.name()},
                {"tag", object.tag()},
                {"layer", object.layer()},
                {"active", object.activeSelf()},
                {"position", FieldCodec<Vector3>::Write(transform.localPosition(), *this)},
                {"rotation", FieldCodec<Quaternion>::Write(transform.localRotation(), *this)},
                {"scale", FieldCodec<Vector3>::Write(transform.localScale(), *this)}};
    Json components = Json::array();
    for (const auto& component : object.components()) {
      // The pose is already written as keys of the object, and the planner would refuse a
      // component of type Transform.
      if (component.get() == &transform) continue;
      Json entry = {{"type", component->typeName()}, {"id", ids_.at(component.get())}, {"enabled", component->enabled()}};
      const ComponentTypeInfo* type = ComponentRegistry::Find(component->typeName());
      const auto* data = type ? static_cast<const ComponentData*>(type->fields.get()) : nullptr;
      // Without declared fields the "fields" key is left out, and the planner then leaves values
      // empty.
      if (data && !data->fields->fields.empty())
        entry["fields"] = WriteRecord(data->record(component.get()), *data->fields, *this);
      components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    Json children = Json::array();
    for (int i = 0; i < object.childCount(); ++i) children.push_back(Write(object.child(i)));
    out["children"] = std::move(children);
    return out;
  }

 private:
  // The map's size serves as the counter. A root with one further component and one child gets
  // "#0", the component "#2" and the child "#3", because the transform adds an entry under the
  // object's own id. The gaps do no harm, as ids need only be unique.
  void AssignIds(const GameObject& object) {
    const std::string id = "#" + std::to_string(ids_.size());
    ids_.emplace(&object, id);
    ids_.emplace(&object.transform(), id);
    for (const auto& component : object.components())
      if (component.get() != &object.transform()) ids_.emplace(component.get(), "#" + std::to_string(ids_.size()));
    for (int i = 0; i < object.childCount(); ++i) AssignIds(object.child(i));
  }

  std::unordered_map<const Object*, std::string> ids_;
};

// `where` names what was loading, asked only on a failure: a template placed in the
// frame then builds no text for it.
template <class Load, class Where>
std::optional<LoadError> Guarded(const Load& load, const Where& where) {
  // Turns the two expected kinds of failure into a returned message. Other exceptions pass through
  // to the caller.
  try {
    load();
    return std::nullopt;
  } catch (const LoadFailure& failure) {
    return failure.message;
  } catch (const JsonError&) {
    // Every value is checked by kind before use; this is the net under that, kept terse
    // rather than printing the library's text.
    return where() + ": a value of an unexpected kind";
  }
}

}  // namespace

namespace data_files {

// Plans and checks a template without building it, and remembers success so that later references
// cost only a lookup. Its fields may name further templates, which come back here through
// Builder::CheckTemplate.
void CheckTemplate(FieldReader& reader, const std::string& name) {
  auto lookup = LookupTemplate(name);
  if (lookup.missing) reader.Fail("unknown template \"" + name + "\"");
  if (!lookup.found) throw LoadFailure{lookup.error};
  const Template& found = *lookup.found;
  if (found.checked) return;
  // Marked first so templates naming each other do not recurse forever.
  found.checked = true;
  try {
    Builder builder(Source::File);
    builder.PlanTemplate(found);
    builder.Check();
  } catch (...) {
    // The mark is taken back, so the next use of the template fails with the message again instead
    // of passing as checked.
    found.checked = false;
    throw;
  }
}

}  // namespace data_files

std::optional<LoadError> LoadSceneFile(const std::string& path) {
  return Guarded(
      [&] {
        // Declared before the builder, and so destroyed after it, because the plan points into
        // this document.
        const Json doc = data_files::ReadJson(path);
        Builder builder(Source::File);
        builder.PlanScene(doc, path);
        builder.Check();
        builder.Build(nullptr, std::nullopt);
      },
      [&] { return path; });
}

// The loader holds its own copy of the root and reads the scene list when it is called, so
// settings loaded later still count.
SceneLoader SceneLoaderFor(const std::string& assetsRoot) {
  Assets::SetRoot(assetsRoot);
  return [assetsRoot](int buildIndex) -> std::optional<std::string> {
    const auto& scenes = ProjectSettings::Get().scenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size()))
      return "no scene with build index " + std::to_string(buildIndex) + " in the project settings";
    // The root is shared by all users of Assets, so it is set again in case something changed it
    // since the loader was made.
    Assets::SetRoot(assetsRoot);
    return LoadSceneFile(assetsRoot + "/scenes/" + scenes[buildIndex]);
  };
}

// Clones by writing the original to JSON and building from that. There is no separate Check pass,
// so a bad value shows up during Build. A failure is logged and gives null.
GameObject* Instantiate(const GameObject& original, Transform* parent) {
  GameObject* made = nullptr;
  const std::string description = "copy of \"" + original.name() + "\"";
  auto error = Guarded(
      [&] {
        CloneWriter writer(original);
        Json copy = writer.Write(original);
        Builder builder(Source::Clone);
        builder.PlanClone(copy, description);
        std::optional<RootPose> pose;
        // With no parent the copy takes the original's world pose; its local pose would put it
        // elsewhere. If the original sits at local (1,0,0) under an unrotated, unscaled parent at
        // (5,0,0), the copy lands at (6,0,0). With a parent given, the local pose is kept and
        // counts from that parent.
        if (!parent) pose = RootPose{original.transform().position(), original.transform().rotation()};
        made = builder.Build(parent, pose).front();
      },
      [&] { return description; });
  if (error) Debug::LogError(*error);
  return made;
}

// A checked template's objects as planned once; every build sets the live objects anew.
class TemplatePlan {
 public:
  Builder builder{Source::File};
  // Set while a build runs: one begun inside it (a component placing its own template as
  // it wakes) plans afresh instead of changing the live objects under it.
  bool building = false;
};

namespace {

// Plans the template on first use and builds from the kept plan afterwards. A failure is logged
// and gives null.
GameObject* InstantiateTemplate(const TemplateRef& templateRef, Transform* parent, std::optional<RootPose> pose) {
  GameObject* made = nullptr;
  auto error = Guarded(
      [&] {
        auto lookup = data_files::LookupTemplate(templateRef.name());
        if (!lookup.found) throw LoadFailure{lookup.error};
        const Template& found = *lookup.found;
        // A shared pointer of its own keeps the plan alive through the build, even if the template
        // lets go of it meanwhile.
        std::shared_ptr<TemplatePlan> plan = found.plan;
        if (!plan || plan->building) {
          plan = std::make_shared<TemplatePlan>();
          plan->builder.PlanTemplate(found);
          // A scene check may have marked the template already, in which case planning is enough.
          // The mark is set before checking for the same reason as in CheckTemplate.
          if (!found.checked) {
            found.checked = true;
            try {
              plan->builder.Check();
            } catch (...) {
              found.checked = false;
              throw;
            }
          }
          // A plan made for a nested build is not stored, since the outer one is already there,
          // and it goes away when that build ends.
          if (!found.plan) found.plan = plan;
        }
        // Clears the flag on every way out. If an exception left it set, the template would be
        // planned afresh at each later use.
        struct Building {
          TemplatePlan& plan;
          explicit Building(TemplatePlan& p) : plan(p) { plan.building = true; }
          ~Building() { plan.building = false; }
        } building(*plan);
        made = plan->builder.Build(parent, pose).front();
      },
      [&] { return "template \"" + templateRef.name() + "\""; });
  if (error) Debug::LogError(*error);
  return made;
}

}  // namespace

// The pose is applied after parenting and through SetPositionAndRotation, not the local setters,
// so it is not an offset from the parent.
GameObject* Instantiate(const TemplateRef& templateRef, Transform* parent, Vector3 position, Quaternion rotation) {
  return InstantiateTemplate(templateRef, parent, RootPose{position, rotation});
}

// With no pose given, the root keeps the position and rotation written in the template.
GameObject* Instantiate(const TemplateRef& templateRef) { return InstantiateTemplate(templateRef, nullptr, std::nullopt); }

}  // namespace engine
