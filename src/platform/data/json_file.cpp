#include "platform/data/json_file.h"

#include <algorithm>
#include <optional>

#include "platform/base/files/regular_file.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the value like the library's own reader, but keeps where a failure happened
// instead of throwing.
class CheckedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;
  explicit CheckedBuilder(Json& out) : Base(out, false) {}

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    failedAt = position;
    if constexpr (std::is_same_v<Exception, nlohmann::detail::out_of_range>) {
      // The position is past the number by then; point at its first character.
      failedAt = position >= token.size() ? position - token.size() + 1 : 1;
      what = "number out of range: " + token;
    } else {
      what = error.what();
      // Keep the library's description, not its exception name and own position.
      if (const auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
    }
    return false;
  }

  std::optional<std::size_t> failedAt;
  std::string what;
};

// Where the text first nests deeper than the limit (counting the bracket that does), if
// it does; brackets inside strings do not count.
std::optional<std::size_t> TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

JsonSyntaxError At(std::string_view text, std::size_t position, std::string what) {
  JsonSyntaxError error;
  error.what = std::move(what);
  const std::size_t end = std::min(position == 0 ? 0 : position - 1, text.size());
  for (std::size_t i = 0; i < end; ++i) {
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
  if (const auto at = TooDeepAt(text))
    return At(text, *at, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  Json value;
  CheckedBuilder builder(value);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const Json::exception& error) {
    builder.what = error.what();
  }
  if (ok && !builder.is_errored()) {
    out = std::move(value);
    return std::nullopt;
  }
  // The position counts the character that failed; the message points at it.
  return At(text, builder.failedAt.value_or(text.size()), builder.what.empty() ? "not valid JSON" : builder.what);
}

bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  const RegularFileRead read = ReadDataFile(path);
  if (read.problem == RegularFileRead::Problem::Missing) {
    error = path + ": no such file";
    return false;
  }
  if (read.error) {
    error = path + ": " + *read.error;
    return false;
  }
  if (auto failure = ParseJson(read.text, out)) {
    error = path + ": " + failure->Describe();
    return false;
  }
  return true;
}

}  // namespace engine
