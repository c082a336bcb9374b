#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// A name interned once: equal names give equal ids, so code that looks a name up every
// frame (material properties as they are drawn, animator parameters as humans change
// state) compares a number instead of a string. Ids live as long as the process.
class InternedName {
 public:
  static InternedName Of(std::string_view name);
  std::string_view name() const;
  uint32_t id() const { return id_; }
  friend bool operator==(InternedName, InternedName) = default;

 private:
  explicit InternedName(uint32_t id) : id_(id) {}
  uint32_t id_;
};

}  // namespace engine
