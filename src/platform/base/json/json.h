#pragma once
// A JSON value as the data files, stored settings and the trace hold them: null, true or
// false, a number (a whole number keeps its exact integer, signed or not), a string, an
// array, or an object. An object keeps its names sorted, so writing one out always gives
// the same text whatever order it was built in. Reading text is ParseJson (json_reader.h).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/json/json_fwd.h"

namespace engine {

// A value used as something it is not (get<std::string>() of a number, at() of a name
// that is not there), or text that Json::parse refuses.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Json {
 public:
  enum class Type : std::uint8_t { Null, Boolean, Integer, Unsigned, Real, String, Array, Object };
  using Array = std::vector<Json>;
  using Member = std::pair<std::string, Json>;
  // Sorted by name, each name once.
  using Object = std::vector<Member>;

  // Walks an array's elements or an object's values; key() names an object's member.
  template <bool kConst>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Json;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<kConst, const Json&, Json&>;
    using pointer = std::conditional_t<kConst, const Json*, Json*>;
    using MemberPointer = std::conditional_t<kConst, const Member*, Member*>;

    Iterator() = default;
    Iterator(pointer element, MemberPointer member) : element_(element), member_(member) {}
    operator Iterator<true>() const { return {element_, member_}; }

    reference operator*() const { return member_ != nullptr ? member_->second : *element_; }
    pointer operator->() const { return &**this; }
    reference value() const { return **this; }
    // Empty for an array's element.
    const std::string& key() const {
      static const std::string none;
      return member_ != nullptr ? member_->first : none;
    }
    Iterator& operator++() {
      if (member_ != nullptr) ++member_;
      else ++element_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) {
      return a.element_ == b.element_ && a.member_ == b.member_;
    }

   private:
    pointer element_ = nullptr;
    MemberPointer member_ = nullptr;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;
  using value_type = Json;

  Json() noexcept {}
  Json(std::nullptr_t) noexcept {}
  Json(bool value) noexcept : type_(Type::Boolean) { boolean_ = value; }
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>)
  Json(T value) noexcept : type_(Type::Integer) {
    integer_ = value;
  }
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>)
  Json(T value) noexcept : type_(Type::Unsigned) {
    whole_ = value;
  }
  Json(double value) noexcept : type_(Type::Real) { real_ = value; }
  Json(float value) noexcept : Json(static_cast<double>(value)) {}
  Json(const char* text) : Json(std::string(text)) {}
  Json(std::string_view text) : Json(std::string(text)) {}
  Json(const std::string& text) : Json(std::string(text)) {}
  Json(std::string&& text);
  Json(Array elements);
  // Sorted by name; of a name given twice the last one counts, as a file's reader takes it.
  explicit Json(Object members);
  // A list of values, each turned into a JSON value.
  template <class T>
    requires(!std::is_same_v<T, Json> && std::is_constructible_v<Json, const T&>)
  Json(const std::vector<T>& elements) : Json(Array(elements.begin(), elements.end())) {}
  // An object when every item is a [name, value] pair, like {{"a", 1}, {"b", 2}}; an
  // array otherwise.
  Json(std::initializer_list<Json> items);

  Json(const Json& other);
  Json(Json&& other) noexcept;
  Json& operator=(const Json& other);
  Json& operator=(Json&& other) noexcept;
  ~Json();

  static Json array(std::initializer_list<Json> elements = {});
  static Json object();
  // The value of the whole text; throws JsonError naming the line and column otherwise.
  static Json parse(std::string_view text);

  Type type() const { return type_; }
  // "null", "boolean", "number", "string", "array" or "object".
  const char* type_name() const;
  bool is_null() const { return type_ == Type::Null; }
  bool is_boolean() const { return type_ == Type::Boolean; }
  bool is_number() const { return type_ == Type::Integer || type_ == Type::Unsigned || type_ == Type::Real; }
  bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
  bool is_number_unsigned() const { return type_ == Type::Unsigned; }
  bool is_number_float() const { return type_ == Type::Real; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }
  bool is_structured() const { return is_array() || is_object(); }

  // The value as T: bool, a number type, std::string, Json, or a std::vector of those.
  // Throws JsonError when the value is of another kind; a number converts to any number type.
  template <class T>
  T get() const;
  template <class T>
    requires std::is_same_v<T, const std::string&>
  const std::string& get_ref() const {
    return AsString();
  }

  // Null and an empty array or object hold no values; any other value holds one.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // Empties a string, array or object; a number or boolean becomes 0 or false.
  void clear();

  // An object's member, made (null) if missing; null becomes an empty object first.
  Json& operator[](std::string_view key);
  // A missing member reads as null.
  const Json& operator[](std::string_view key) const;
  // An array's element, the array growing with nulls to reach it; null becomes an empty array.
  Json& operator[](std::size_t index);
  // An element past the end reads as null.
  const Json& operator[](std::size_t index) const;
  // As operator[], but throws JsonError when the member or element is not there.
  Json& at(std::string_view key);
  const Json& at(std::string_view key) const;
  Json& at(std::size_t index);
  const Json& at(std::size_t index) const;

  bool contains(std::string_view key) const { return Find(key) != nullptr; }
  std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }
  // The number of members removed (0 or 1).
  std::size_t erase(std::string_view key);
  // Removes an array's element; throws JsonError past the end.
  void erase(std::size_t index);
  // The member's value as T, or fallback when the object has no such member; throws
  // JsonError for a value that is not an object or a member of another kind.
  template <class T>
  T value(std::string_view key, const T& fallback) const {
    const Json* found = FindInObject(key, "value()");
    return found != nullptr ? found->get<T>() : fallback;
  }
  std::string value(std::string_view key, const char* fallback) const {
    return value<std::string>(key, fallback);
  }

  // Appends to an array; null becomes an empty array first.
  void push_back(Json element);
  template <class... Args>
  Json& emplace_back(Args&&... args) {
    push_back(Json(std::forward<Args>(args)...));
    return back();
  }
  Json& front();
  const Json& front() const;
  Json& back();
  const Json& back() const;

  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;
  iterator find(std::string_view key);
  const_iterator find(std::string_view key) const;
  // An object's members in name order (nothing for any other value); structured bindings
  // give (name, value).
  std::span<Member> items();
  std::span<const Member> items() const;

  // The text of the value: on one line with indent < 0, else one member or element a line,
  // indented by that many spaces a level. Bytes that are not UTF-8 are written as U+FFFD.
  std::string dump(int indent = -1) const;

  // Numbers compare by value whatever their kind (1 == 1.0).
  friend bool operator==(const Json& a, const Json& b);

 private:
  [[noreturn]] void FailType(const char* wanted) const;
  const std::string& AsString() const;
  const Json* Find(std::string_view key) const;
  const Json* FindInObject(std::string_view key, const char* use) const;
  Array& AsArray(const char* use);
  const Array& AsArray(const char* use) const;
  Object& AsObject(const char* use);
  void Release() noexcept;
  template <class T>
  T GetNumber() const;

  Type type_ = Type::Null;
  union {
    bool boolean_;
    std::int64_t integer_;
    std::uint64_t whole_ = 0;
    double real_;
    std::string* string_;
    Array* array_;
    Object* object_;
  };
};

// As dump() writes it.
std::ostream& operator<<(std::ostream& out, const Json& value);

template <class T>
T Json::GetNumber() const {
  switch (type_) {
    case Type::Integer: return static_cast<T>(integer_);
    case Type::Unsigned: return static_cast<T>(whole_);
    case Type::Real: return static_cast<T>(real_);
    default: FailType("number");
  }
}

template <class T>
T Json::get() const {
  if constexpr (std::is_same_v<T, Json>) {
    return *this;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (type_ != Type::Boolean) FailType("boolean");
    return boolean_;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return GetNumber<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return AsString();
  } else {
    static_assert(std::is_same_v<T, std::vector<typename T::value_type>>, "Json::get: no such conversion");
    const Array& elements = AsArray("get()");
    T out;
    out.reserve(elements.size());
    for (const Json& element : elements) out.push_back(element.get<typename T::value_type>());
    return out;
  }
}

}  // namespace engine
