/*
 * Turns JSON text into a Json value by recursive descent, holding one token at a time. Next()
 * skips whitespace and leaves the token's kind in token_, with a string's or number's content in
 * string_ or number_; Value(), Array() and Object() act on that token and call Next() for the one
 * after. A method starts with its first token already read and returns with its last one still
 * current, so the caller does the next read. The first error throws a Refusal that unwinds the
 * whole recursion, and ParseJson() then turns its byte offset into a line and column.
 */
#include "platform/base/json/json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/base/utf8.h"

namespace engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kAnyValue = "'[', '{', or a literal";

// Thrown inside the reader only; ParseJson turns it into its result.
struct Refusal {
  // Counts bytes from the start of the whole text, a byte order mark included; it equals the
  // text's size when the input ends too early.
  std::size_t offset;
  std::string what;
};

enum class Token { BeginArray, EndArray, BeginObject, EndObject, Colon, Comma, String, Number, True, False, Null, End };

const char* NameOf(Token token) {
  switch (token) {
    case Token::BeginArray: return "'['";
    case Token::EndArray: return "']'";
    case Token::BeginObject: return "'{'";
    case Token::EndObject: return "'}'";
    case Token::Colon: return "':'";
    case Token::Comma: return "','";
    case Token::String: return "string literal";
    case Token::Number: return "number literal";
    case Token::True: return "true literal";
    case Token::False: return "false literal";
    case Token::Null: return "null literal";
    case Token::End: return "end of input";
  }
  return "";
}

// Plain comparisons take any char, negative ones too, and do not depend on the locale as
// std::isdigit can.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for a character that is not a hex digit, which ReadHex4() also uses for the end of the
// text.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Puts six bits in each continuation byte and the rest in the lead byte: U+20AC becomes E2 82 AC.
// Surrogates are not checked here, so ReadEscape() has to refuse or combine them first.
void AppendUtf8(std::string& out, std::uint32_t codepoint) {
  if (codepoint < 0x80) {
    out += static_cast<char>(codepoint);
  } else if (codepoint < 0x800) {
    out += static_cast<char>(0xC0 | (codepoint >> 6));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else if (codepoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codepoint >> 12));
    out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codepoint >> 18));
    out += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  }
}

// Reads one document from start to end. It only views the text, which must outlive it.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
  }

  Json Document() {
    Next("value");
    Json value = Value(0);
    Next("value");
    // One value must fill the whole text, so "1 2" is refused at the 2.
    if (token_ != Token::End) Unexpected("value", NameOf(Token::End));
    return value;
  }

 private:
  // The value whose first token has just been read, `depth` brackets in.
  Json Value(int depth) {
    switch (token_) {
      case Token::BeginArray: return Array(depth + 1);
      case Token::BeginObject: return Object(depth + 1);
      // Moving string_ out is fine because ReadString() clears it before filling it again.
      case Token::String: return Json(std::move(string_));
      case Token::Number: return number_;
      case Token::True: return true;
      case Token::False: return false;
      case Token::Null: return nullptr;
      default: Unexpected("value", kAnyValue);
    }
  }

  Json Array(int depth) {
    // Array() and Object() recurse through Value(), so this limit also bounds the use of the call
    // stack. The outermost bracket is depth 1, and a depth equal to the limit is still accepted.
    CheckDepth(depth);
    Json::Array elements;
    Next("value");
    // An end bracket is accepted here only directly after the opening one. After a comma the loop
    // goes to Value(), which refuses it, so "[1,]" is an error.
    if (token_ == Token::EndArray) return Json(std::move(elements));
    for (;;) {
      elements.push_back(Value(depth));
      Next("array");
      if (token_ == Token::EndArray) return Json(std::move(elements));
      if (token_ != Token::Comma) Unexpected("array", NameOf(Token::EndArray));
      Next("value");
    }
  }

  Json Object(int depth) {
    CheckDepth(depth);
    Json::Object members;
    Next("object key");
    if (token_ == Token::EndObject) return Json(std::move(members));
    for (;;) {
      if (token_ != Token::String) Unexpected("object key", NameOf(Token::String));
      // The key needs its own variable, since reading the member's value can overwrite string_.
      std::string key = std::move(string_);
      Next("object separator");
      if (token_ != Token::Colon) Unexpected("object separator", NameOf(Token::Colon));
      Next("value");
      members.emplace_back(std::move(key), Value(depth));
      Next("object");
      // Members are handed over in the order read, duplicates included; the Json constructor sorts
      // them and keeps the last of each name, so {"a":1,"a":2} gives a = 2.
      if (token_ == Token::EndObject) return Json(std::move(members));
      if (token_ != Token::Comma) Unexpected("object", NameOf(Token::EndObject));
      Next("object key");
    }
  }

  void CheckDepth(int depth) const {
    if (depth > kMaxJsonDepth)
      throw Refusal{tokenStart_, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
  }

  [[noreturn]] void Unexpected(std::string_view context, std::string_view expected) const {
    throw Refusal{tokenStart_, "syntax error while parsing " + std::string(context) + " - unexpected " +
                                   NameOf(token_) + "; expected " + std::string(expected)};
  }

  // A token that cannot be read: `failedAt` is the offending character.
  [[noreturn]] void Invalid(std::string_view context, std::string_view problem, std::size_t failedAt) const {
    // At the end of the input failedAt equals the text's size, so the quoted part is cut there
    // instead of reaching one past it.
    const std::size_t end = std::min(failedAt + 1, text_.size());
    throw Refusal{failedAt, "syntax error while parsing " + std::string(context) + " - " + std::string(problem) +
                                "; last read: '" + std::string(text_.substr(tokenStart_, end - tokenStart_)) + "'"};
  }

  // Reads the next token; `context` names what is being read, for messages.
  void Next(std::string_view context) {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
    // Set after the whitespace is skipped, so that errors point at the token itself.
    tokenStart_ = at_;
    if (at_ == text_.size()) {
      token_ = Token::End;
      return;
    }
    const char c = text_[at_];
    switch (c) {
      case '[': token_ = Token::BeginArray; ++at_; return;
      case ']': token_ = Token::EndArray; ++at_; return;
      case '{': token_ = Token::BeginObject; ++at_; return;
      case '}': token_ = Token::EndObject; ++at_; return;
      case ':': token_ = Token::Colon; ++at_; return;
      case ',': token_ = Token::Comma; ++at_; return;
      case '"': token_ = Token::String; ReadString(context); return;
      case 't': token_ = Token::True; ReadLiteral("true", context); return;
      case 'f': token_ = Token::False; ReadLiteral("false", context); return;
      case 'n': token_ = Token::Null; ReadLiteral("null", context); return;
      default:
        if (c == '-' || IsDigit(c)) {
          token_ = Token::Number;
          ReadNumber(context);
          return;
        }
        Invalid(context, "invalid literal", at_);
    }
  }

  void ReadLiteral(std::string_view literal, std::string_view context) {
    // What follows the word is left to the next Next(): "truex" passes here and is refused at the
    // x.
    for (std::size_t i = 0; i < literal.size(); ++i, ++at_)
      if (at_ >= text_.size() || text_[at_] != literal[i]) Invalid(context, "invalid literal", std::min(at_, text_.size()));
  }

  void ReadNumber(std::string_view context) {
    // Requires at least one digit, then takes the whole run of them.
    const auto digitsFrom = [&](const char* problem) {
      if (at_ >= text_.size() || !IsDigit(text_[at_])) Invalid(context, problem, at_);
      while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
    };
    const bool negative = text_[at_] == '-';
    if (negative) ++at_;
    // A leading zero ends the integer part, so "01" reads as the number 0, and the 1 is then
    // refused as an unexpected token.
    if (at_ < text_.size() && text_[at_] == '0') ++at_;
    else digitsFrom("invalid number; expected digit after '-'");
    // Decided by the spelling, not the value: 100 stays an integer, while 100.0 and 1e2 become
    // reals.
    bool integral = true;
    if (at_ < text_.size() && text_[at_] == '.') {
      integral = false;
      ++at_;
      digitsFrom("invalid number; expected digit after '.'");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      integral = false;
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
        ++at_;
        digitsFrom("invalid number; expected digit after exponent sign");
      } else {
        digitsFrom("invalid number; expected '+', '-', or digit after exponent");
      }
    }
    const std::string_view token = text_.substr(tokenStart_, at_ - tokenStart_);
    if (integral) {
      // A whole number keeps its exact integer when one holds it.
      if (negative) {
        std::int64_t value = 0;
        // Fails when the number does not fit 64 bits and falls through to the real below:
        // 18446744073709551616, one above the unsigned maximum, is kept as a double.
        if (std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc()) {
          number_ = value;
          return;
        }
      } else {
        std::uint64_t value = 0;
        if (std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc()) {
          number_ = value;
          return;
        }
      }
    }
    // strtod needs a terminating zero, which a view into the text does not have.
    const std::string terminated(token);
    const double value = std::strtod(terminated.c_str(), nullptr);
    // Overflow such as 1e999 gives infinity and is refused; a number too small for a double is
    // still finite and is accepted as strtod rounds it.
    if (!std::isfinite(value)) throw Refusal{tokenStart_, "number out of range: " + terminated};
    number_ = value;
  }

  void ReadString(std::string_view context) {
    string_.clear();
    ++at_;
    for (;;) {
      if (at_ >= text_.size()) Invalid(context, "invalid string: missing closing quote", text_.size());
      const char c = text_[at_];
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"') {
        ++at_;
        return;
      }
      if (c == '\\') {
        ReadEscape(context);
      } else if (byte < 0x20) {
        char problem[96];
        std::snprintf(problem, sizeof problem, "invalid string: control character U+%04X must be escaped", byte);
        Invalid(context, problem, at_);
      } else if (byte < 0x80) {
        string_ += c;
        ++at_;
      } else {
        ReadUtf8(context);
      }
    }
  }

  void ReadEscape(std::string_view context) {
    ++at_;
    if (at_ >= text_.size()) Invalid(context, "invalid string: missing closing quote", text_.size());
    // Steps past the character at once, so errors about it below use at_ - 1.
    const char c = text_[at_++];
    switch (c) {
      case '"': string_ += '"'; return;
      case '\\': string_ += '\\'; return;
      case '/': string_ += '/'; return;
      case 'b': string_ += '\b'; return;
      case 'f': string_ += '\f'; return;
      case 'n': string_ += '\n'; return;
      case 'r': string_ += '\r'; return;
      case 't': string_ += '\t'; return;
      case 'u': break;
      default: Invalid(context, "invalid string: forbidden character after backslash", at_ - 1);
    }
    std::uint32_t codepoint = ReadHex4(context);
    if (codepoint >= 0xDC00 && codepoint <= 0xDFFF)
      Invalid(context, "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF", at_ - 1);
    if (codepoint >= 0xD800 && codepoint <= 0xDBFF) {
      // ReadHex4() leaves at_ no further than the text's end, so substr() cannot throw and just
      // comes up short there.
      if (text_.substr(at_, 2) != "\\u")
        Invalid(context, "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF",
                std::min(at_, text_.size()));
      at_ += 2;
      const std::uint32_t low = ReadHex4(context);
      if (low < 0xDC00 || low > 0xDFFF)
        Invalid(context, "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF", at_ - 1);
      // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      codepoint = 0x10000 + ((codepoint - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(string_, codepoint);
  }

  std::uint32_t ReadHex4(std::string_view context) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const int digit = at_ < text_.size() ? HexValue(text_[at_]) : -1;
      if (digit < 0) Invalid(context, "invalid string: '\\u' must be followed by 4 hex digits", std::min(at_, text_.size()));
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
  }

  // One well-formed UTF-8 sequence; a broken one is reported at its first wrong byte.
  void ReadUtf8(std::string_view context) {
    const Utf8Sequence sequence = Utf8SequenceAt(text_.substr(at_));
    if (!sequence.wellFormed) Invalid(context, "invalid string: ill-formed UTF-8 byte", at_ + sequence.length);
    string_.append(text_.substr(at_, sequence.length));
    at_ += sequence.length;
  }

  std::string_view text_;
  // The first byte not yet consumed.
  std::size_t at_ = 0;
  std::size_t tokenStart_ = 0;
  Token token_ = Token::End;
  std::string string_;
  Json number_;
};

// Scans from the start of the text, a cost paid only on failure. Columns count bytes, so a
// two-byte character advances the column by two; in "{", a newline, two spaces and "1", the 1 is
// at column 3.
JsonSyntaxError At(std::string_view text, std::size_t offset, std::string what) {
  JsonSyntaxError error;
  error.what = std::move(what);
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++error.line;
      error.column = 1;
    } else {
      ++error.column;
    }
  }
  return error;
}

}  // namespace

std::string JsonSyntaxError::Describe() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

std::optional<JsonSyntaxError> ParseJson(std::string_view text, Json& out) {
  try {
    // The assignment happens only once the whole document has been read, so a refused text leaves
    // out unchanged. Exceptions other than Refusal, such as std::bad_alloc, pass through to the
    // caller.
    out = Reader(text).Document();
    return std::nullopt;
  } catch (const Refusal& refusal) {
    return At(text, refusal.offset, refusal.what);
  }
}

Json Json::parse(std::string_view text) {
  Json value;
  if (const auto error = ParseJson(text, value)) throw JsonError(error->Describe());
  return value;
}

}  // namespace engine
