#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// The UTF-8 sequence at the start of a text: how many of its bytes begin a sequence well
// (the lead and the continuation bytes that fit it; 0 when the first byte cannot lead),
// and whether they make a whole, well-formed one: no overlong forms, no encoded
// surrogates, nothing past U+10FFFF. The JSON reader, the JSON writer and stored settings
// hold text to this one rule.
struct Utf8Sequence {
  std::size_t length = 0;
  bool wellFormed = false;
};
Utf8Sequence Utf8SequenceAt(std::string_view text);

}  // namespace engine
