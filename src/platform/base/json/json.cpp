/*
 * Implements a JSON value as a type tag over shared storage: scalars sit in place, while strings,
 * arrays and objects live on the heap and belong to one value. An object is a list of members kept
 * sorted by key without duplicates; construction and insertion uphold that order, and each lookup
 * by key is a binary search relying on it. Mutable access turns a null into the container it
 * needs. Const operator[] answers a missing entry with a shared null, while at() throws JsonError.
 */
#include "platform/base/json/json.h"

#include <algorithm>
#include <ostream>

namespace engine {
namespace {

// One static null, so references to it stay valid after the lookup that returned them.
const Json& Null() {
  static const Json null;
  return null;
}

bool KeyBefore(const Json::Member& member, std::string_view key) { return member.first < key; }

// Integers compare exactly, even beyond what a double holds; a real against an integer by value.
bool SameNumber(const Json& a, const Json& b) {
  if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
  if (a.is_number_unsigned() == b.is_number_unsigned()) {
    return a.is_number_unsigned() ? a.get<std::uint64_t>() == b.get<std::uint64_t>()
                                  : a.get<std::int64_t>() == b.get<std::int64_t>();
  }
  // One is signed, the other unsigned. The sign is tested before the cast, because -1 cast to 64
  // unsigned bits would equal 18446744073709551615.
  const Json& signedOne = a.is_number_unsigned() ? b : a;
  const Json& unsignedOne = a.is_number_unsigned() ? a : b;
  return signedOne.get<std::int64_t>() >= 0 &&
         static_cast<std::uint64_t>(signedOne.get<std::int64_t>()) == unsignedOne.get<std::uint64_t>();
}

}  // namespace

Json::Json(std::string&& text) : type_(Type::String) { string_ = new std::string(std::move(text)); }

Json::Json(Array elements) : type_(Type::Array) { array_ = new Array(std::move(elements)); }

Json::Json(Object members) : type_(Type::Object) {
  // Stable, so members with equal keys keep their given order and the last one wins below: a:1,
  // b:2, a:3 sorts to a:1, a:3, b:2 and is kept as a:3, b:2.
  std::stable_sort(members.begin(), members.end(),
                   [](const Member& a, const Member& b) { return a.first < b.first; });
  Object kept;
  kept.reserve(members.size());
  for (Member& member : members) {
    if (!kept.empty() && kept.back().first == member.first) kept.back().second = std::move(member.second);
    else kept.push_back(std::move(member));
  }
  object_ = new Object(std::move(kept));
}

// A list made up wholly of two-element arrays that start with a string becomes an object, anything
// else an array: {{"x", 1}, {"y", 2}} is an object, {1, 2} an array. A list of string pairs meant
// as an array therefore has to go through array().
Json::Json(std::initializer_list<Json> items) {
  const bool pairs = std::all_of(items.begin(), items.end(), [](const Json& item) {
    return item.is_array() && item.array_->size() == 2 && (*item.array_)[0].is_string();
  });
  // all_of is true for an empty list, so the size check is what makes that an array.
  if (!pairs || items.size() == 0) {
    *this = Json(Array(items));
    return;
  }
  *this = object();
  for (const Json& item : items) {
    // Going through operator[] keeps the keys sorted and lets a later duplicate replace an earlier
    // one.
    Json& member = (*this)[(*item.array_)[0].AsString()];
    member = (*item.array_)[1];
  }
}

Json::Json(const Json& other) : type_(other.type_) {
  switch (type_) {
    case Type::String: string_ = new std::string(*other.string_); break;
    case Type::Array: array_ = new Array(*other.array_); break;
    case Type::Object: object_ = new Object(*other.object_); break;
    default: whole_ = other.whole_; break;
  }
}

Json::Json(Json&& other) noexcept : type_(other.type_) {
  // Takes over the pointer or scalar alike; marking `other` null keeps its destructor from freeing
  // what now belongs here.
  whole_ = other.whole_;
  other.type_ = Type::Null;
}

Json& Json::operator=(const Json& other) {
  // The copy is complete before the old value goes, so a failed allocation changes nothing and
  // `other` may be a part of this value.
  if (this != &other) *this = Json(other);
  return *this;
}

Json& Json::operator=(Json&& other) noexcept {
  if (this != &other) {
    // The old value may hold `other`: keep it alive until the move is done.
    Json old;
    // `old` frees the previous value when it leaves scope. In value = std::move(value["child"]),
    // the child sits inside that previous value, so freeing it first would destroy the source.
    old.type_ = type_;
    old.whole_ = whole_;
    type_ = other.type_;
    whole_ = other.whole_;
    other.type_ = Type::Null;
  }
  return *this;
}

Json::~Json() { Release(); }

void Json::Release() noexcept {
  switch (type_) {
    case Type::String: delete string_; break;
    case Type::Array: delete array_; break;
    case Type::Object: delete object_; break;
    default: break;
  }
  type_ = Type::Null;
}

Json Json::array(std::initializer_list<Json> elements) { return Json(Array(elements)); }

Json Json::object() {
  Json out;
  out.object_ = new Object();
  // Set after the allocation: if `new` throws, `out` is still null and its destructor deletes
  // nothing.
  out.type_ = Type::Object;
  return out;
}

const char* Json::type_name() const {
  switch (type_) {
    case Type::Null: return "null";
    case Type::Boolean: return "boolean";
    case Type::String: return "string";
    case Type::Array: return "array";
    case Type::Object: return "object";
    default: return "number";
  }
}

void Json::FailType(const char* wanted) const {
  throw JsonError(std::string("type must be ") + wanted + ", but is " + type_name());
}

const std::string& Json::AsString() const {
  if (type_ != Type::String) FailType("string");
  return *string_;
}

Json::Array& Json::AsArray(const char* use) {
  // A null becomes an empty array, so a fresh value can be filled directly; the const overload
  // refuses it instead.
  if (type_ == Type::Null) *this = Json(Array());
  if (type_ != Type::Array) throw JsonError(std::string("cannot use ") + use + " with " + type_name());
  return *array_;
}

const Json::Array& Json::AsArray(const char* use) const {
  if (type_ != Type::Array) throw JsonError(std::string("cannot use ") + use + " with " + type_name());
  return *array_;
}

Json::Object& Json::AsObject(const char* use) {
  if (type_ == Type::Null) *this = object();
  if (type_ != Type::Object) throw JsonError(std::string("cannot use ") + use + " with " + type_name());
  return *object_;
}

const Json* Json::Find(std::string_view key) const {
  if (type_ != Type::Object) return nullptr;
  // Gives the first member whose key is not before `key`, which may be a different key, hence the
  // comparison after it.
  const auto at = std::lower_bound(object_->begin(), object_->end(), key, KeyBefore);
  return at != object_->end() && at->first == key ? &at->second : nullptr;
}

const Json* Json::FindInObject(std::string_view key, const char* use) const {
  // Unlike Find(), which answers null for a value that is no object, this treats it as an error.
  if (type_ != Type::Object) throw JsonError(std::string("cannot use ") + use + " with " + type_name());
  return Find(key);
}

std::size_t Json::size() const {
  switch (type_) {
    case Type::Null: return 0;
    case Type::Array: return array_->size();
    case Type::Object: return object_->size();
    // Strings count as one value too; this is not their length.
    default: return 1;
  }
}

// The type survives: strings and containers become empty, numbers zero and booleans false.
void Json::clear() {
  switch (type_) {
    case Type::String: string_->clear(); break;
    case Type::Array: array_->clear(); break;
    case Type::Object: object_->clear(); break;
    case Type::Null: break;
    default: whole_ = 0; break;
  }
}

Json& Json::operator[](std::string_view key) {
  Object& members = AsObject("operator[] with a name");
  auto at = std::lower_bound(members.begin(), members.end(), key, KeyBefore);
  // Inserting at the search position keeps the order. It may move other members, so references to
  // them taken earlier can dangle.
  if (at == members.end() || at->first != key) at = members.emplace(at, std::string(key), Json());
  return at->second;
}

const Json& Json::operator[](std::string_view key) const {
  const Json* found = Find(key);
  // A value that is no object also ends here, so reads can be chained through missing levels.
  return found != nullptr ? *found : Null();
}

Json& Json::operator[](std::size_t index) {
  Array& elements = AsArray("operator[] with an index");
  // Writing past the end fills the gap with nulls: index 3 on a two-element array gives four
  // elements.
  if (index >= elements.size()) elements.resize(index + 1);
  return elements[index];
}

const Json& Json::operator[](std::size_t index) const {
  return is_array() && index < array_->size() ? (*array_)[index] : Null();
}

const Json& Json::at(std::string_view key) const {
  const Json* found = FindInObject(key, "at() with a name");
  if (found == nullptr) throw JsonError("key '" + std::string(key) + "' not found");
  return *found;
}

// Goes through the const version, so a missing key throws and is never inserted.
Json& Json::at(std::string_view key) { return const_cast<Json&>(std::as_const(*this).at(key)); }

const Json& Json::at(std::size_t index) const {
  const Array& elements = AsArray("at() with an index");
  if (index >= elements.size()) throw JsonError("array index " + std::to_string(index) + " is out of range");
  return elements[index];
}

Json& Json::at(std::size_t index) { return const_cast<Json&>(std::as_const(*this).at(index)); }

std::size_t Json::erase(std::string_view key) {
  if (type_ != Type::Object) throw JsonError(std::string("cannot use erase() with ") + type_name());
  const auto at = std::lower_bound(object_->begin(), object_->end(), key, KeyBefore);
  if (at == object_->end() || at->first != key) return 0;
  object_->erase(at);
  return 1;
}

void Json::erase(std::size_t index) {
  // The const AsArray() is chosen on purpose: a null throws here instead of turning into an array.
  Array& elements = const_cast<Array&>(std::as_const(*this).AsArray("erase() with an index"));
  if (index >= elements.size()) throw JsonError("array index " + std::to_string(index) + " is out of range");
  elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(index));
}

// Taken by value, so an element of this same array can be pushed: its copy exists before the array
// grows.
void Json::push_back(Json element) { AsArray("push_back()").push_back(std::move(element)); }

Json& Json::front() { return AsArray("front()").front(); }
const Json& Json::front() const { return AsArray("front()").front(); }
Json& Json::back() { return AsArray("back()").back(); }
const Json& Json::back() const { return AsArray("back()").back(); }

// An iterator carries either an element pointer or a member pointer. For other types begin() and
// end() both give the default iterator.
Json::iterator Json::begin() {
  if (type_ == Type::Array) return {array_->data(), nullptr};
  if (type_ == Type::Object) return {nullptr, object_->data()};
  return {};
}

Json::iterator Json::end() {
  if (type_ == Type::Array) return {array_->data() + array_->size(), nullptr};
  if (type_ == Type::Object) return {nullptr, object_->data() + object_->size()};
  return {};
}

Json::const_iterator Json::begin() const { return const_cast<Json&>(*this).begin(); }
Json::const_iterator Json::end() const { return const_cast<Json&>(*this).end(); }

Json::iterator Json::find(std::string_view key) {
  if (type_ != Type::Object) return end();
  const auto at = std::lower_bound(object_->begin(), object_->end(), key, KeyBefore);
  return at != object_->end() && at->first == key ? iterator(nullptr, &*at) : end();
}

Json::const_iterator Json::find(std::string_view key) const { return const_cast<Json&>(*this).find(key); }

// Keys can be written through this span, but a change that breaks their order breaks every later
// lookup.
std::span<Json::Member> Json::items() {
  if (type_ != Type::Object) return {};
  return {object_->data(), object_->size()};
}

std::span<const Json::Member> Json::items() const { return const_cast<Json&>(*this).items(); }

bool operator==(const Json& a, const Json& b) {
  // Numbers are compared before the types, so an integer 1 equals a real 1.0.
  if (a.is_number() && b.is_number()) return SameNumber(a, b);
  if (a.type_ != b.type_) return false;
  switch (a.type_) {
    case Json::Type::Null: return true;
    case Json::Type::Boolean: return a.boolean_ == b.boolean_;
    case Json::Type::String: return *a.string_ == *b.string_;
    case Json::Type::Array: return *a.array_ == *b.array_;
    // Both sides are sorted by key, so the order in which members were added makes no difference.
    case Json::Type::Object: return *a.object_ == *b.object_;
    default: return false;
  }
}

std::ostream& operator<<(std::ostream& out, const Json& value) { return out << value.dump(); }

}  // namespace engine
