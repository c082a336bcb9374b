// The text a value is written as. The trace is compared byte for byte between builds,
// so the form of every number is fixed: the fewest digits that read back as the same
// double, a ".0" on whole reals, fixed notation from 1e-4 up to below 1e15.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/base/json/json.h"

namespace {

using engine::Json;

// One value and the exact text expected for it; the name only labels the test.
struct WrittenCase {
  const char* name;
  Json value;
  const char* text;
};

class JsonWrittenTest : public ::testing::TestWithParam<WrittenCase> {};

// The single body behind all three groups below, comparing whole strings so that even a changed
// digit or space fails.
TEST_P(JsonWrittenTest, IsTheText) { EXPECT_EQ(GetParam().value.dump(), GetParam().text); }

// Integers and reals stay distinct in the text: 3 is written "3" but 3.0 is "3.0". A float is
// widened to double first, so 0.1f shows the digits 0.10000000149011612 rather than 0.1. The cases
// around 1e-4 and 1e15 pin both ends of fixed notation, with 1e15 itself already in exponent form.
// Infinity and NaN become null because JSON has no number for them.
INSTANTIATE_TEST_SUITE_P(
    Numbers, JsonWrittenTest,
    ::testing::Values(WrittenCase{"WholeReal", 3.0, "3.0"}, WrittenCase{"Integer", 3, "3"},
                      WrittenCase{"NegativeInteger", -42, "-42"},
                      WrittenCase{"LargestUnsigned", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
                      WrittenCase{"SmallestInteger", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
                      WrittenCase{"Zero", 0.0, "0.0"}, WrittenCase{"NegativeZero", -0.0, "-0.0"},
                      WrittenCase{"Tenth", 0.1, "0.1"}, WrittenCase{"FloatTenth", 0.1f, "0.10000000149011612"},
                      WrittenCase{"LowestFixed", 1e-4, "0.0001"}, WrittenCase{"BelowFixed", 1e-5, "1e-05"},
                      WrittenCase{"SmallWithDigits", -1.25e-7, "-1.25e-07"},
                      WrittenCase{"HighestFixed", 999999999999999.9, "999999999999999.9"},
                      WrittenCase{"WholeFixed", 1e14, "100000000000000.0"},
                      WrittenCase{"AboveFixed", 1e15, "1e+15"}, WrittenCase{"LargeWithDigits", 1.5e300, "1.5e+300"},
                      WrittenCase{"Largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                      WrittenCase{"SmallestDenormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
                      WrittenCase{"Third", 1.0 / 3, "0.3333333333333333"},
                      // Halfway between two 17-digit texts, the upper one is written.
                      WrittenCase{"HalfwayFloat", 100.85806274414062, "100.85806274414063"},
                      WrittenCase{"FloatFraction", -26.192886352539062f, "-26.192886352539063"},
                      WrittenCase{"Infinity", std::numeric_limits<double>::infinity(), "null"},
                      WrittenCase{"NotANumber", std::nan(""), "null"}),
    [](const auto& info) { return std::string(info.param.name); });

// Strings holding control bytes are built with an explicit length, since a plain literal would end
// at the NUL. Bytes that are not valid UTF-8 are replaced by U+FFFD (EF BF BD). A sequence cut
// short gives one replacement for its valid start, so E2 82 before z becomes one mark and z
// survives. Bytes that can never begin or continue a sequence are replaced one by one: C0 AF gives
// two marks and the surrogate ED A0 80 gives three.
INSTANTIATE_TEST_SUITE_P(
    Text, JsonWrittenTest,
    ::testing::Values(WrittenCase{"Escapes", "q\"b\\/\b\f\n\r\t", R"("q\"b\\/\b\f\n\r\t")"},
                      WrittenCase{"OtherControls", std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
                      WrittenCase{"NulInside", std::string("a\0b", 3), R"("a\u0000b")"},
                      WrittenCase{"Utf8AsIs", "Zoë 名前 😀", "\"Zoë 名前 😀\""},
                      WrittenCase{"StrayContinuation", "a\x80z", "\"a\xEF\xBF\xBDz\""},
                      WrittenCase{"CutSequenceThenAscii", "\xE2\x82z", "\"\xEF\xBF\xBDz\""},
                      WrittenCase{"CutAtTheEnd", "An\xC3", "\"An\xEF\xBF\xBD\""},
                      WrittenCase{"Overlong", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
                      WrittenCase{"Surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Members given as b, a, c are written a, b, c, so the text does not depend on the order of
// insertion. A braced list of name and value pairs becomes an object, while a list of plain
// numbers becomes an array.
INSTANTIATE_TEST_SUITE_P(
    Structure, JsonWrittenTest,
    ::testing::Values(WrittenCase{"NamesInOrder", Json{{"b", 1}, {"a", Json::array({true, nullptr})}, {"c", Json::object()}},
                                  R"({"a":[true,null],"b":1,"c":{}})"},
                      WrittenCase{"PointOfFloats", Json{1.5f, -2.0f, 0.25f}, "[1.5,-2.0,0.25]"},
                      WrittenCase{"EmptyArray", Json::array(), "[]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonWriting, IndentedPutsOneMemberALineAndKeepsEmptyOnesShort) {
  const Json value{{"list", Json::array({1, Json::object()})}, {"name", "A"}, {"none", Json::array()}};
  // Each level adds two spaces, so the items of the list sit at four; an empty array or object
  // stays on one line.
  EXPECT_EQ(value.dump(2), "{\n  \"list\": [\n    1,\n    {}\n  ],\n  \"name\": \"A\",\n  \"none\": []\n}");
}

// Every double reads back from its text as itself.
TEST(JsonWriting, RealsReadBackExactly) {
  // The list reaches the extremes: the smallest normal and denormal values and the largest double.
  // 9007199254740993 is 2^53 + 1, which no double holds, so the value really tested is
  // 9007199254740992.
  for (const double value : {0.1, 1.0 / 3, 123456.789, 1e-300, 2.2250738585072014e-308, 9007199254740993.0,
                             static_cast<double>(0.3f), -4.9406564584124654e-324, 1.7976931348623157e308}) {
    // Names the value in any failure message of this round.
    SCOPED_TRACE(value);
    const Json read = Json::parse(Json(value).dump());
    // The text must also read back as a real: without its ".0" or exponent a whole value would
    // return as an integer.
    ASSERT_TRUE(read.is_number_float());
    EXPECT_EQ(read.get<double>(), value);
  }
}

}  // namespace
