// Json::dump: the text of a value.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/json/json.h"
#include "platform/base/json/json_number.h"
#include "platform/base/utf8.h"

namespace engine {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Quotes and escapes one string, used for both object keys and string values. ASCII bytes are
// escaped or copied one at a time, while bytes from 0x80 up are taken a whole UTF-8 sequence at a
// time. The test is on the unsigned byte, because a plain char may be negative there.
void AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      // A broken sequence is replaced as one, its well-begun bytes with it.
      const Utf8Sequence sequence = Utf8SequenceAt(text.substr(i));
      if (sequence.wellFormed) out += text.substr(i, sequence.length);
      else out += kReplacementCharacter;
      // Steps at least one byte even if the reported length is 0; otherwise the loop would never
      // end.
      i += std::max<std::size_t>(sequence.length, 1);
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
    ++i;
  }
  out += '"';
}

template <class Integer>
void AppendInteger(std::string& out, Integer value) {
  // The longest 64-bit values, -9223372036854775808 and 18446744073709551615, take 20 characters
  // each, so to_chars cannot run out of room and its error code is not looked at.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Walks a value recursively and appends to the caller's string, which must outlive the writer.
// Each nested array or object uses another level of call stack.
class Writer {
 public:
  Writer(std::string& out, int indent) : out_(out), indent_(indent) {}

  void Write(const Json& value, int depth) {
    switch (value.type()) {
      case Json::Type::Null: out_ += "null"; return;
      case Json::Type::Boolean: out_ += value.get<bool>() ? "true" : "false"; return;
      case Json::Type::Integer: AppendInteger(out_, value.get<std::int64_t>()); return;
      case Json::Type::Unsigned: AppendInteger(out_, value.get<std::uint64_t>()); return;
      case Json::Type::Real: AppendJsonReal(out_, value.get<double>()); return;
      case Json::Type::String: AppendString(out_, value.get_ref<const std::string&>()); return;
      case Json::Type::Array: {
        // Handled before Separate and Close, which would put the brackets of an empty array on
        // separate lines when indenting.
        if (value.empty()) {
          out_ += "[]";
          return;
        }
        out_ += '[';
        bool first = true;
        for (const Json& element : value) {
          Separate(first, depth + 1);
          Write(element, depth + 1);
        }
        Close(']', depth);
        return;
      }
      case Json::Type::Object: {
        if (value.empty()) {
          out_ += "{}";
          return;
        }
        out_ += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
          Separate(first, depth + 1);
          AppendString(out_, key);
          out_ += indent_ < 0 ? ":" : ": ";
          Write(member, depth + 1);
        }
        Close('}', depth);
        return;
      }
    }
  }

 private:
  // Called before each element, so a comma goes only between elements and none trails the last
  // one.
  void Separate(bool& first, int depth) {
    if (!first) out_ += ',';
    first = false;
    NewLine(depth);
  }
  void Close(char bracket, int depth) {
    NewLine(depth);
    out_ += bracket;
  }
  void NewLine(int depth) {
    // A negative indent means compact output on one line. Zero still breaks lines but adds no
    // spaces; indent 2 at depth 3 gives six.
    if (indent_ < 0) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(indent_ * depth), ' ');
  }

  std::string& out_;
  const int indent_;
};

}  // namespace

std::string Json::dump(int indent) const {
  std::string out;
  Writer(out, indent).Write(*this, 0);
  return out;
}

}  // namespace engine
