/*
 * Turns described C++ types and JSON into each other through lists of type-erased fields, and
 * keeps the table of registered asset types. Declarations fill a FieldList through AddField and
 * FieldForRange; ReadRecord then looks up each JSON key in that list and hands its value to the
 * field's codec, while WriteRecord walks the same list the other way. Nested reads push their
 * place onto the reader's path, and a failure turns that path into the message of a thrown
 * LoadFailure.
 */
#include "platform/data/fields.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <typeindex>

namespace engine {
namespace {

// Longer values are cut in error messages so one line stays readable.
constexpr size_t kMaximumShownValueLength = 60;

// byName points into the nodes of byType, which a std::map keeps in place as it grows. std::less<>
// allows lookup by string_view without building a string.
struct AssetTypes {
  std::map<std::type_index, AssetType> byType;
  std::map<std::string, const AssetType*, std::less<>> byName;
};

// Built on first call, because registrations run as static initialisers in other .cpp files, whose
// order is not fixed.
AssetTypes& TheAssetTypes() {
  static AssetTypes types;
  return types;
}

}  // namespace

const FieldInfo* FieldList::Find(std::string_view name) const {
  for (const auto& field : fields)
    if (field.name == name) return &field;
  return nullptr;
}

void AddAssetType(AssetType type, const std::type_info& cppType) {
  auto& types = TheAssetTypes();
  auto [it, added] = types.byType.emplace(std::type_index(cppType), std::move(type));
  // A type registered again keeps its first entry, and the new name is not added.
  if (added) types.byName[it->second.name] = &it->second;
}

const AssetType* FindAssetType(const std::type_info& cppType) {
  auto& byType = TheAssetTypes().byType;
  auto it = byType.find(std::type_index(cppType));
  return it == byType.end() ? nullptr : &it->second;
}

const AssetType* FindAssetType(std::string_view name) {
  auto& byName = TheAssetTypes().byName;
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

void FailOutOfRange(FieldReader& reader, const Json& in, double low, double high) {
  // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
  std::ostringstream range;
  range << "a number from " << low << " to " << high;
  reader.Expected(range.str(), in);
}

// The reference points into the list's vector, so it holds only until another field is added.
FieldInfo& FieldForRange(FieldList& list, std::string_view name) {
  for (auto& field : list.fields)
    if (field.name == name) return field;
  std::fprintf(stderr, "a range is given to \"%.*s\", which is not a declared field\n", static_cast<int>(name.size()),
               name.data());
  std::abort();
}

void AddField(FieldList& list, std::string_view name, const FieldFunctions& functions, const void* member,
              std::size_t size) {
  FieldInfo& field = list.fields.emplace_back();
  field.name = std::string(name);
  field.functions = &functions;
  // Fields::Add asserts at compile time that the member pointer fits this buffer and is trivially
  // copyable; MemberOf copies the same bytes back out.
  std::memcpy(field.member, member, size);
}

void FailTooLong(FieldReader& reader, std::size_t size) {
  reader.Fail("expected an array of at most " + std::to_string(kMaxFieldArrayValues) + " values, got " +
              std::to_string(size));
}

std::string DescribeJson(const Json& value) {
  if (value.is_null()) return "nothing";
  std::string text = value.dump();
  // A text of 61 characters becomes its first 57 plus "...", 60 in all.
  if (text.size() > kMaximumShownValueLength) text = text.substr(0, kMaximumShownValueLength - 3) + "...";
  return text;
}

// Steps "items", 2, "speed" give "items[2].speed".
std::string FieldReader::Where() const {
  std::string where;
  for (const auto& part : path_) {
    if (part.key.empty()) {
      where += "[" + std::to_string(part.index) + "]";
    } else {
      if (!where.empty()) where += ".";
      where += part.key;
    }
  }
  return where;
}

void FieldReader::Fail(std::string_view message) const {
  const std::string where = Where();
  throw LoadFailure{file_ + ": " + (where.empty() ? "" : where + ": ") + std::string(message)};
}

void FieldReader::Expected(std::string_view what, const Json& got) const {
  Fail("expected " + std::string(what) + ", got " + DescribeJson(got));
}

FieldReader::Step::Step(FieldReader& reader, std::string_view key) : reader_(reader) {
  reader_.path_.push_back({std::string(key), 0});
}

FieldReader::Step::Step(FieldReader& reader, size_t index) : reader_(reader) { reader_.path_.push_back({{}, index}); }

// Steps must nest, as each pops the last part. Fail builds its message before unwinding runs these
// destructors, so the full path is still there.
FieldReader::Step::~Step() { reader_.path_.pop_back(); }

void ReadRecord(void* record, const FieldList& fields, const Json& in, FieldReader& reader) {
  if (!in.is_object()) reader.Expected("an object of fields", in);
  for (const auto& [key, value] : in.items()) {
    // Pushed before the lookup, so that "unknown field" names the offending key.
    FieldReader::Step step(reader, key);
    const FieldInfo* field = fields.Find(key);
    if (!field) reader.Fail("unknown field");
    field->read(record, value, reader);
  }
}

Json WriteRecord(const void* record, const FieldList& fields, FieldWriter& writer) {
  Json out = Json::object();
  for (const auto& field : fields.fields) out[field.name] = field.write(record, writer);
  return out;
}

void FieldCodec<Color>::Read(Color& out, const Json& in, FieldReader& reader) {
  constexpr std::string_view kExpected = "a colour [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
  if (in.is_string()) {
    auto parsed = FromHex(in.get_ref<const std::string&>());
    if (!parsed) reader.Expected(kExpected, in);
    out = *parsed;
    return;
  }
  if (!in.is_array() || (in.size() != 3 && in.size() != 4)) reader.Expected(kExpected, in);
  // Alpha starts at 1, so [0.5, 0.2, 0.1] reads as opaque.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < in.size(); ++i) {
    if (!in[i].is_number()) {
      FieldReader::Step step(reader, i);
      reader.Expected("a number", in[i]);
    }
    c[i] = in[i].get<float>();
  }
  out = {c[0], c[1], c[2], c[3]};
}

}  // namespace engine
