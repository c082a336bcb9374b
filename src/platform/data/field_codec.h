#pragma once
// How each kind of field value is read from and written to JSON. Add a kind by
// specialising FieldCodec<V> with Read and Write.
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math/color.h"
#include "platform/base/math/quaternion.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine {

// A template (assets/templates/<Name>.json) named by a field; instantiate it with Instantiate.
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  explicit operator bool() const { return !name_.empty(); }
  friend bool operator==(const TemplateRef&, const TemplateRef&) = default;

 private:
  std::string name_;
};

// A shared, read-only tuning asset (assets/settings/<Name>.json) named by a field. Assets
// live as long as the program, so the pointer stays good.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string name, const T* asset) : name_(std::move(name)), asset_(asset) {}
  const std::string& name() const { return name_; }
  const T* Get() const { return asset_; }
  const T* operator->() const { return asset_; }
  const T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }

 private:
  std::string name_;
  const T* asset_ = nullptr;
};

// Thrown inside the data layer when a file is bad; never escapes its public calls.
struct LoadFailure {
  std::string message;
};

// What a reference field accepts as its target component.
struct ComponentMatch {
  const std::type_info& type;
  bool (*accepts)(const ComponentTypeInfo& type);
  Component* (*cast)(Component* candidate);
};

// Handed to codecs while a file is read. A load reads every value twice: a check pass
// (checking() is true, references are validated but resolve to nothing) before any object
// exists, then a build pass into the new objects.
class FieldReader {
 public:
  virtual ~FieldReader() = default;

  // Fails the whole load with "<file>: <path>: <message>".
  [[noreturn]] void Fail(std::string_view message) const;
  // Fails with "expected <what>, got <value>".
  [[noreturn]] void Expected(std::string_view what, const Json& got) const;

  // Extends the path shown in messages while reading a nested value.
  class Step {
   public:
    Step(FieldReader& reader, std::string_view key);
    Step(FieldReader& reader, size_t index);
    ~Step();
    Step(const Step&) = delete;

   private:
    FieldReader& reader_;
  };

  virtual bool checking() const = 0;
  // `in` is null (no target) or {"ref": "<id>"}.
  virtual GameObject* ResolveObject(const Json& in) = 0;
  virtual Transform* ResolveTransform(const Json& in) = 0;
  virtual Component* ResolveComponent(const Json& in, const ComponentMatch& match) = 0;
  // Fails when no such template exists or it does not load.
  virtual void CheckTemplate(const std::string& name) = 0;
  // Loads the asset if needed; fails when missing, broken or of another type.
  virtual const void* ResolveAsset(const std::type_info& type, const std::string& name) = 0;

  std::string Where() const;

 protected:
  struct PathPart {
    std::string key;  // empty for an index
    size_t index = 0;
  };
  std::string file_;
  std::vector<PathPart> path_;
};

// Handed to codecs while a live object is written out (cloning).
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  // null for no target; otherwise a reference the matching reader resolves.
  virtual Json RefTo(const Object* target) = 0;
};

// A short rendering of a value for error messages.
std::string DescribeJson(const Json& value);

template <class V>
  requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct FieldCodec<V> {
  static void Read(V& out, const Json& in, FieldReader& reader) {
    if (in.is_number_unsigned()) {
      const auto value = in.get<uint64_t>();
      if (value > static_cast<uint64_t>(std::numeric_limits<V>::max())) reader.Expected("a smaller integer", in);
      out = static_cast<V>(value);
      return;
    }
    if (in.is_number_integer()) {
      const auto value = in.get<int64_t>();
      if constexpr (std::is_unsigned_v<V>) {
        if (value < 0) reader.Expected("a non-negative integer", in);
        if (static_cast<uint64_t>(value) > static_cast<uint64_t>(std::numeric_limits<V>::max()))
          reader.Expected("a smaller integer", in);
      } else {
        if (value < static_cast<int64_t>(std::numeric_limits<V>::min()) ||
            value > static_cast<int64_t>(std::numeric_limits<V>::max()))
          reader.Expected("an integer in range", in);
      }
      out = static_cast<V>(value);
      return;
    }
    reader.Expected("an integer", in);
  }
  static Json Write(const V& value, FieldWriter&) { return value; }
};

template <class V>
  requires std::is_floating_point_v<V>
struct FieldCodec<V> {
  static void Read(V& out, const Json& in, FieldReader& reader) {
    if (!in.is_number()) reader.Expected("a number", in);
    // A double beyond the float range would read as infinity.
    const V value = in.get<V>();
    if (!std::isfinite(value)) reader.Expected("a number in range", in);
    out = value;
  }
  static Json Write(const V& value, FieldWriter&) { return value; }
};

template <>
struct FieldCodec<bool> {
  static void Read(bool& out, const Json& in, FieldReader& reader) {
    if (!in.is_boolean()) reader.Expected("true or false", in);
    out = in.get<bool>();
  }
  static Json Write(const bool& value, FieldWriter&) { return value; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& out, const Json& in, FieldReader& reader) {
    if (!in.is_string()) reader.Expected("a string", in);
    out = in.get<std::string>();
  }
  static Json Write(const std::string& value, FieldWriter&) { return value; }
};

// Reads exactly N numbers from an array.
template <size_t N>
std::array<float, N> ReadNumbers(const Json& in, FieldReader& reader, std::string_view what) {
  if (!in.is_array() || in.size() != N) reader.Expected(what, in);
  std::array<float, N> numbers{};
  for (size_t i = 0; i < N; ++i) {
    if (!in[i].is_number()) {
      FieldReader::Step step(reader, i);
      reader.Expected("a number", in[i]);
    }
    numbers[i] = in[i].get<float>();
    if (!std::isfinite(numbers[i])) {
      FieldReader::Step step(reader, i);
      reader.Expected("a number in range", in[i]);
    }
  }
  return numbers;
}

template <>
struct FieldCodec<Vector2> {
  static void Read(Vector2& out, const Json& in, FieldReader& reader) {
    auto n = ReadNumbers<2>(in, reader, "[x, y]");
    out = {n[0], n[1]};
  }
  static Json Write(const Vector2& v, FieldWriter&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
  static void Read(Vector3& out, const Json& in, FieldReader& reader) {
    auto n = ReadNumbers<3>(in, reader, "[x, y, z]");
    out = {n[0], n[1], n[2]};
  }
  static Json Write(const Vector3& v, FieldWriter&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Vector4> {
  static void Read(Vector4& out, const Json& in, FieldReader& reader) {
    auto n = ReadNumbers<4>(in, reader, "[x, y, z, w]");
    out = {n[0], n[1], n[2], n[3]};
  }
  static Json Write(const Vector4& v, FieldWriter&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// Rotations are written as Euler degrees, the way designers think of them.
template <>
struct FieldCodec<Quaternion> {
  static void Read(Quaternion& out, const Json& in, FieldReader& reader) {
    if (in.is_object() && in.size() == 1 && in.contains("quaternion")) {
      FieldReader::Step step(reader, "quaternion");
      auto n = ReadNumbers<4>(in["quaternion"], reader, "[x, y, z, w]");
      out = Quaternion{n[0], n[1], n[2], n[3]};
      return;
    }
    auto n = ReadNumbers<3>(in, reader, "Euler degrees [x, y, z]");
    out = Quaternion::Euler(n[0], n[1], n[2]);
  }
  // Clones keep the exact rotation: the raw quaternion, which Read also accepts as
  // {"quaternion": [x, y, z, w]}.
  static Json Write(const Quaternion& q, FieldWriter&) { return Json{{"quaternion", {q.x, q.y, q.z, q.w}}}; }
};

template <>
struct FieldCodec<Color> {
  static void Read(Color& out, const Json& in, FieldReader& reader);
  static Json Write(const Color& c, FieldWriter&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static void Read(E& out, const Json& in, FieldReader& reader) {
    const auto& names = EnumNames<E>();
    if (in.is_string()) {
      const auto& text = in.get_ref<const std::string&>();
      for (const auto& [name, value] : names)
        if (name == text) {
          out = value;
          return;
        }
    }
    std::string expected = "one of";
    for (size_t i = 0; i < names.size(); ++i) expected += (i ? ", \"" : " \"") + names[i].first + "\"";
    if (names.empty()) expected = "a name of an enum with no registered names";
    reader.Expected(expected, in);
  }
  static Json Write(const E& value, FieldWriter&) {
    for (const auto& [name, candidate] : EnumNames<E>())
      if (candidate == value) return name;
    return nullptr;
  }
};

// The longest list a field may hold (the longest shipped one has 305 entries): past it
// a file is a mistake that would take its load minutes and gigabytes to build.
inline constexpr std::size_t kMaxFieldArrayValues = 4096;

[[noreturn]] void FailTooLong(FieldReader& reader, std::size_t size);

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& out, const Json& in, FieldReader& reader) {
    if (!in.is_array()) reader.Expected("an array", in);
    if (in.size() > kMaxFieldArrayValues) FailTooLong(reader, in.size());
    std::vector<T> items(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      FieldReader::Step step(reader, i);
      FieldCodec<T>::Read(items[i], in[i], reader);
    }
    out = std::move(items);
  }
  static Json Write(const std::vector<T>& items, FieldWriter& writer) {
    Json out = Json::array();
    for (const auto& item : items) out.push_back(FieldCodec<T>::Write(item, writer));
    return out;
  }
};

// null in a file is "none".
template <class T>
struct FieldCodec<std::optional<T>> {
  static void Read(std::optional<T>& out, const Json& in, FieldReader& reader) {
    if (in.is_null()) {
      out.reset();
      return;
    }
    T value{};
    FieldCodec<T>::Read(value, in, reader);
    out = std::move(value);
  }
  static Json Write(const std::optional<T>& value, FieldWriter& writer) {
    return value ? FieldCodec<T>::Write(*value, writer) : Json();
  }
};

// std::vector<bool> hands out proxies, so it needs its own codec.
template <>
struct FieldCodec<std::vector<bool>> {
  static void Read(std::vector<bool>& out, const Json& in, FieldReader& reader) {
    if (!in.is_array()) reader.Expected("an array", in);
    if (in.size() > kMaxFieldArrayValues) FailTooLong(reader, in.size());
    std::vector<bool> items(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      FieldReader::Step step(reader, i);
      bool item = false;
      FieldCodec<bool>::Read(item, in[i], reader);
      items[i] = item;
    }
    out = std::move(items);
  }
  static Json Write(const std::vector<bool>& items, FieldWriter&) {
    Json out = Json::array();
    for (bool item : items) out.push_back(item);
    return out;
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static void Read(std::array<T, N>& out, const Json& in, FieldReader& reader) {
    if (!in.is_array() || in.size() != N) reader.Expected("an array of " + std::to_string(N) + " values", in);
    for (size_t i = 0; i < N; ++i) {
      FieldReader::Step step(reader, i);
      FieldCodec<T>::Read(out[i], in[i], reader);
    }
  }
  static Json Write(const std::array<T, N>& items, FieldWriter& writer) {
    Json out = Json::array();
    for (const auto& item : items) out.push_back(FieldCodec<T>::Write(item, writer));
    return out;
  }
};

// Reads the members of a described value from a JSON object; absent members keep their
// defaults, unknown ones fail.
void ReadRecord(void* record, const FieldList& fields, const Json& in, FieldReader& reader);
Json WriteRecord(const void* record, const FieldList& fields, FieldWriter& writer);

// Nested records: any plain struct with its own Describe.
template <class R>
  requires(Described<R> && !std::is_base_of_v<Component, R>)
struct FieldCodec<R> {
  static void Read(R& out, const Json& in, FieldReader& reader) { ReadRecord(&out, FieldsOf<R>(), in, reader); }
  static Json Write(const R& value, FieldWriter& writer) { return WriteRecord(&value, FieldsOf<R>(), writer); }
};

template <>
struct FieldCodec<Handle<GameObject>> {
  static void Read(Handle<GameObject>& out, const Json& in, FieldReader& reader) { out = reader.ResolveObject(in); }
  static Json Write(const Handle<GameObject>& h, FieldWriter& writer) { return writer.RefTo(h.Get()); }
};

template <>
struct FieldCodec<Handle<Transform>> {
  static void Read(Handle<Transform>& out, const Json& in, FieldReader& reader) {
    out = reader.ResolveTransform(in);
  }
  static Json Write(const Handle<Transform>& h, FieldWriter& writer) { return writer.RefTo(h.Get()); }
};

template <class T>
bool ComponentTypeIs(const ComponentTypeInfo& type) {
  if (type.type == typeid(T)) return true;
  auto* data = static_cast<const ComponentData*>(type.fields.get());
  if (!data || !data->throwNull) return false;
  try {
    data->throwNull();
  } catch (T*) {
    return true;
  } catch (...) {
  }
  return false;
}

template <class T>
  requires(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>)
struct FieldCodec<Handle<T>> {
  static void Read(Handle<T>& out, const Json& in, FieldReader& reader) {
    static const ComponentMatch match{typeid(T), &ComponentTypeIs<T>,
                                      [](Component* c) -> Component* { return dynamic_cast<T*>(c); }};
    out = static_cast<T*>(reader.ResolveComponent(in, match));
  }
  static Json Write(const Handle<T>& h, FieldWriter& writer) { return writer.RefTo(h.Get()); }
};

template <>
struct FieldCodec<TemplateRef> {
  static void Read(TemplateRef& out, const Json& in, FieldReader& reader) {
    if (in.is_null()) {
      out = TemplateRef();
      return;
    }
    if (!in.is_string()) reader.Expected("a template name", in);
    auto name = in.get<std::string>();
    reader.CheckTemplate(name);
    out = TemplateRef(std::move(name));
  }
  static Json Write(const TemplateRef& ref, FieldWriter&) { return ref.empty() ? Json() : Json(ref.name()); }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
  static void Read(AssetRef<T>& out, const Json& in, FieldReader& reader) {
    if (in.is_null()) {
      out = AssetRef<T>();
      return;
    }
    if (!in.is_string()) reader.Expected("an asset name", in);
    auto name = in.get<std::string>();
    const void* asset = reader.ResolveAsset(typeid(T), name);
    out = AssetRef<T>(std::move(name), static_cast<const T*>(asset));
  }
  static Json Write(const AssetRef<T>& ref, FieldWriter&) { return ref.name().empty() ? Json() : Json(ref.name()); }
};

}  // namespace engine
