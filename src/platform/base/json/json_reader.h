#pragma once
// The one way the game turns JSON text into values. Every failure is a message with the
// line and column it was found at: a syntax error, a number out of range (1e400), or
// nesting deeper than any file of ours needs (which would otherwise exhaust the stack of
// whatever walks the value).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json/json.h"

namespace engine {

// Objects and arrays inside each other; the deepest shipped file needs a few dozen.
inline constexpr int kMaxJsonDepth = 128;

struct JsonSyntaxError {
  std::size_t line = 1;
  std::size_t column = 1;
  std::string what;
  // "line L, column C: what"
  std::string Describe() const;
};

// The value of the whole text, or where and why it does not parse (out is then untouched).
// A name given twice in an object keeps its last value.
std::optional<JsonSyntaxError> ParseJson(std::string_view text, Json& out);

}  // namespace engine
