// Every reader of JSON files meets the same bad text the same way: one line naming the
// file and the line and column, never an exception out of the JSON library and never a
// stack overflow from deep nesting.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/data_fixtures/data_fixture.h"
#include "platform/animation/animation_assets.h"
#include "platform/audio/audio_clips.h"
#include "platform/data/json_file.h"
#include "platform/render/render_assets.h"
#include "platform/services/script/input_script.h"

namespace {

using engine::Json;

// Nested(3) is "[[[]]]". The brackets balance, so depth is the one ground for refusing the text.
// The depth must not be negative, as it becomes an unsigned string length.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The name becomes part of the test's name, so it has to be unique within its suite and made of
// characters that GoogleTest accepts there.
struct ParseCase {
  const char* name;
  std::string text;
  // Both count from 1: in "[-1e999]" the number begins at column 2.
  size_t line, column;
  // A part of the message to search for, not the whole of it.
  const char* says;
};

class ParseJsonTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseJsonTest, RefusesWithThePlace) {
  // A marker that must survive: when ParseJson refuses a text it leaves its output argument as it
  // was, and the last check below relies on that.
  Json value = "untouched";
  const auto error = engine::ParseJson(GetParam().text, value);
  // Asserted, since the checks below dereference the error.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, GetParam().line);
  EXPECT_EQ(error->column, GetParam().column);
  EXPECT_NE(error->what.find(GetParam().says), std::string::npos) << error->what;
  EXPECT_EQ(error->what.find("json.exception"), std::string::npos) << "the library's own tag: " << error->what;
  EXPECT_EQ(value, "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Bad, ParseJsonTest,
    ::testing::Values(ParseCase{"NumberOutOfRange", "{\n  \"speed\": 1e400\n}", 2, 12, "number out of range: 1e400"},
                      ParseCase{"NegativeOutOfRange", "[-1e999]", 1, 2, "number out of range"},
                      ParseCase{"Syntax", "{\"a\": 1,\n \"b\" 2}", 2, 6, "syntax error"},
                      ParseCase{"Truncated", "{\"a\": [1, 2", 1, 12, "syntax error"},
                      ParseCase{"NestedTooDeep", "{\"a\":\n" + Nested(10000) + "}", 2,
                                static_cast<size_t>(engine::kMaxJsonDepth), "nested deeper than"}),
    [](const auto& info) { return std::string(info.param.name); });

// The place is where reading had to stop: "01" is a complete 0 followed by an unwanted character
// at column 2. Columns count bytes, so in BrokenUtf8ThirdByte the quote is 1, the begun sequence 2
// and 3, and the A is 4. That literal is split before the A because the hex escape would otherwise
// swallow it as another digit. DeepInsideAnObject adds 5 for the characters before its first
// bracket, and its 200 brackets reach past the limit as long as kMaxJsonDepth is at most 200.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ParseJsonTest,
    ::testing::Values(ParseCase{"Empty", "", 1, 1, "unexpected end of input; expected '[', '{', or a literal"},
                      ParseCase{"TrailingComma", "[1,\n 2,]", 2, 4, "parsing value - unexpected ']'"},
                      ParseCase{"MissingColon", "{\"a\" 1}", 1, 6, "parsing object separator - unexpected number literal; expected ':'"},
                      ParseCase{"KeyNotAString", "{1: 2}", 1, 2, "parsing object key - unexpected number literal; expected string literal"},
                      ParseCase{"UnclosedArray", "[1 2]", 1, 4, "parsing array - unexpected number literal; expected ']'"},
                      ParseCase{"TwoValues", "{} {}", 1, 4, "unexpected '{'; expected end of input"},
                      ParseCase{"LeadingZero", "01", 1, 2, "unexpected number literal; expected end of input"},
                      ParseCase{"BadLiteral", "[tru]", 1, 5, "invalid literal; last read: 'tru]'"},
                      ParseCase{"Comment", "// no\n{}", 1, 1, "invalid literal"},
                      ParseCase{"BareMinus", "[-]", 1, 3, "expected digit after '-'"},
                      ParseCase{"NoFraction", "1.", 1, 3, "expected digit after '.'"},
                      ParseCase{"NoExponent", "1e+", 1, 4, "expected digit after exponent sign"},
                      ParseCase{"UnclosedString", "\"abc", 1, 5, "missing closing quote"},
                      ParseCase{"RawNewlineInString", "\"a\nb\"", 1, 3, "control character U+000A must be escaped"},
                      ParseCase{"BadEscape", "\"\\x\"", 1, 3, "forbidden character after backslash"},
                      ParseCase{"ShortUnicodeEscape", "\"\\u12\"", 1, 6, "must be followed by 4 hex digits"},
                      ParseCase{"LoneLowSurrogate", "\"\\udc00\"", 1, 7, "surrogate"},
                      ParseCase{"HighSurrogateAlone", "\"\\ud800x\"", 1, 8, "must be followed by U+DC00..U+DFFF"},
                      ParseCase{"NotUtf8", "\"a\xff\"", 1, 3, "ill-formed UTF-8"},
                      ParseCase{"OverlongUtf8", "\"\xc0\xaf\"", 1, 2, "ill-formed UTF-8"},
                      ParseCase{"BrokenUtf8ThirdByte", "\"\xe5\x90" "A\"", 1, 4, "ill-formed UTF-8"},
                      ParseCase{"Utf8CutShortByTheEnd", "\"\xe5\x90", 1, 4, "ill-formed UTF-8"},
                      ParseCase{"DeepInsideAnObject", std::string("{\"a\":").append(200, '['), 1, 5 + engine::kMaxJsonDepth,
                                "nested deeper than"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
  const char* name;
  std::string text;
  Json value;
};

class ReadJsonValueTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadJsonValueTest, ReadsAs) {
  Json value;
  const auto error = engine::ParseJson(GetParam().text, value);
  ASSERT_FALSE(error) << error->Describe();
  // Checked apart from the value, because the library's == compares numbers across their kinds: 5
  // and 5.0 are equal to it, so a whole number read as a real would pass the next line.
  EXPECT_EQ(value.type(), GetParam().value.type()) << value;
  EXPECT_EQ(value, GetParam().value) << value;
}

// The type of a number follows from how it is written, so "5" and "5.0" differ.
// 18446744073709551616 is 2 to the power 64, one more than an unsigned 64-bit integer holds, and
// becomes a real. A number too small for a double turns into 0, while one too large is an error in
// the cases above. When a name is given twice the later value wins, so "a" is 3.
INSTANTIATE_TEST_SUITE_P(
    Good, ReadJsonValueTest,
    ::testing::Values(ReadCase{"WholeIsUnsigned", "5", Json(5u)}, ReadCase{"NegativeIsSigned", "-5", Json(-5)},
                      ReadCase{"FractionIsReal", "5.0", Json(5.0)}, ReadCase{"ExponentIsReal", "1E2", Json(100.0)},
                      ReadCase{"BeyondIntegersIsReal", "18446744073709551616", Json(1.8446744073709552e19)},
                      ReadCase{"UnderflowIsZero", "1e-400", Json(0.0)},
                      ReadCase{"Escapes", R"("\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00")", Json("\"\\/\b\f\n\r\té😀")},
                      ReadCase{"LastOfATwiceGivenName", R"({"a": 1, "b": 2, "a": 3})", Json{{"a", 3}, {"b", 2}}},
                      ReadCase{"ByteOrderMark", "\xEF\xBB\xBF {\"a\": [true, false, null]}\r\n",
                               Json{{"a", Json::array({true, false, nullptr})}}},
                      ReadCase{"EmptyOnes", "[[], {}, \"\"]", Json::array({Json::array(), Json::object(), ""})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseJson, NestingUpToTheLimitAndBracketsInStringsAreFine) {
  Json value;
  // The limit itself is allowed; the first level past it is what the cases above see refused.
  EXPECT_EQ(engine::ParseJson(Nested(engine::kMaxJsonDepth), value), std::nullopt);
  // Brackets inside a string open no level. A depth check that merely counted brackets would
  // refuse this text, since 200 of them already go past the limit in DeepInsideAnObject.
  EXPECT_EQ(engine::ParseJson("{\"text\": \"" + std::string(500, '[') + "\"}", value), std::nullopt);
  EXPECT_EQ(value["text"].get<std::string>().size(), 500u);
}

// One reader per kind of file, each handed the same text.
struct Reader {
  const char* name;
  const char* file;  // where the text goes, under the assets folder
  // The error, or empty when the reader accepted the file.
  std::function<std::string(DataTest& test, const std::string& path)> read;
};

// Takes its parameter through WithParamInterface because DataTest already brings in GoogleTest's
// Test class, and TestWithParam would add it a second time.
class JsonReadersTest : public DataTest, public ::testing::WithParamInterface<Reader> {};

// The lambdas bring different signatures to one form, a string that is empty on success: an
// optional goes through value_or, an error argument starts out empty and is returned, and a
// variant is asked whether it holds the message. The name or path a lambda asks for has to match
// the file in its row, or the reader would report a missing file instead of the bad text.
const Reader kReaders[] = {
    {"Scene", "scenes/broken.json",
     [](DataTest&, const std::string& path) { return engine::LoadSceneFile(path).value_or(""); }},
    {"Template", "templates/Broken.json",
     [](DataTest&, const std::string&) {
       std::string error;
       engine::Templates::Get("Broken", &error);
       return error;
     }},
    {"TuningAsset", "settings/Broken.json",
     [](DataTest&, const std::string&) {
       std::string error;
       engine::Assets::GetErased(typeid(probe::Tuning), "Broken", &error);
       return error;
     }},
    {"ProjectSettings", "settings/project.json",
     [](DataTest&, const std::string& path) { return engine::ProjectSettings::Load(path).value_or(""); }},
    {"InputScript", "script.json",
     [](DataTest&, const std::string& path) {
       auto loaded = engine::LoadInputScript(path);
       return std::holds_alternative<std::string>(loaded) ? std::get<std::string>(loaded) : "";
     }},
    {"SoundRecipe", "sounds/broken.json",
     [](DataTest&, const std::string& path) {
       // Works on a whole folder and returns a list, so the file's parent is passed in and the
       // first error is used. The folder name is put in front because the test searches for
       // "sounds/broken.json".
       const auto errors = engine::AudioClips::LoadFolder(std::filesystem::path(path).parent_path());
       // The clips are held behind static functions and would outlast this reader, so they are
       // emptied again.
       engine::AudioClips::Clear();
       return errors.empty() ? "" : "sounds/" + errors.front();
     }},
    {"AnimationClip", "animations/broken.json",
     [](DataTest&, const std::string&) {
       std::string error;
       engine::LoadAnimationClip("broken", error);
       return error;
     }},
    {"Model", "models/broken.json",
     [](DataTest&, const std::string&) {
       std::string error;
       engine::LoadRigAsset("models/broken.json", error);
       return error;
     }},
};

struct BadText {
  const char* name;
  std::string text;
  const char* says;
};

// The texts fail as JSON, before the meaning of "t" could matter, which is why the same three suit
// readers of quite different files. The number and the stray comma both follow six characters,
// hence column 7.
const BadText kBadTexts[] = {
    {"NumberOutOfRange", "{\"t\": 1e400}", "line 1, column 7: number out of range: 1e400"},
    {"NestedTooDeep", "{\"t\": " + Nested(10000) + "}", "nested deeper than"},
    {"Syntax", "{\"t\": ,}", "line 1, column 7: syntax error"},
};

TEST_P(JsonReadersTest, BadTextIsOneLineNamingTheFileAndPlace) {
  for (const BadText& bad : kBadTexts) {
    SCOPED_TRACE(bad.name);
    // Each text overwrites the one before it at the same path.
    const std::string path = Write(GetParam().file, bad.text);
    engine::Assets::SetRoot(root_.string());  // forgets what a previous text left loaded
    const std::string error = GetParam().read(*this, path);
    EXPECT_NE(error.find(GetParam().file), std::string::npos) << error;
    EXPECT_NE(error.find(bad.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Every, JsonReadersTest, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A scene that names a broken clip or model says which file is broken and where, not
// only the scene.
class BrokenPartsOfAScene : public DataTest {};

// Both files are well-formed JSON with a number where a string belongs, so the error comes from
// reading the contents as a clip or a model, and it gives a path inside that file instead of a
// line and column.
TEST_F(BrokenPartsOfAScene, NameTheBrokenClipOrModelFileAndPlace) {
  struct Case {
    const char* file;
    const char* text;
    // Inserted into the scene text as the sole component of object A.
    const char* component;
    const char* inside;
  };
  for (const Case& c :
       {Case{"animations/wave.json", R"({"curves": [{"path": 3, "property": "scale", "keys": [[0, [1, 1, 1]]]}]})",
             R"({"type": "Animation", "fields": {"clips": ["wave"]}})", "curves[0].path: expected a string, got 3"},
        Case{"models/odd.json", R"({"bones": [{"name": "A"}], "parts": [{"bone": "A", "mesh": 7}]})",
             R"({"type": "SkinnedMeshRenderer", "fields": {"model": "models/odd.json"}})",
             "parts[0].mesh: expected a string, got 7"}}) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.text);
    const auto error = LoadScene(std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}");
    ASSERT_TRUE(error);
    // Searched for rather than compared, as the message may name the scene as well.
    EXPECT_NE(error->find(Path(c.file) + ": " + c.inside), std::string::npos) << *error;
  }
}

}  // namespace
