#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/right_to_left_text.h"

namespace {

std::vector<char32_t> CodePoints(const char* utf8) { return engine::DecodeUtf8(utf8); }

std::string Utf8(const std::vector<char32_t>& text) {
  std::string out;
  for (char32_t c : text) engine::AppendUtf8(out, c);
  return out;
}

struct OrderCase {
  const char* name;
  const char* typed;
  const char* drawn;  // left to right
};

// Hebrew letters: alef U+05D0, bet U+05D1, gimel U+05D2; a qamats U+05B8 sits on a letter.
#define ALEF "\xD7\x90"
#define BET "\xD7\x91"
#define GIMEL "\xD7\x92"
#define QAMATS "\xD6\xB8"
const OrderCase kOrderCases[] = {
    {"LatinUnchanged", "Ada (12)", "Ada (12)"},
    {"HebrewReadsRightToLeft", ALEF BET GIMEL, GIMEL BET ALEF},
    {"NumberInHebrewKeepsItsOrder", ALEF BET " 12", "12 " BET ALEF},
    {"HebrewWordInLatinLine", "hi " ALEF BET, "hi " BET ALEF},
    {"LatinWordInHebrewLine", ALEF " ok " BET, BET " ok " ALEF},
    {"SpaceBetweenHebrewWordsStaysBetween", ALEF BET " " GIMEL, GIMEL " " BET ALEF},
    {"TwoHebrewWordsInLatinLineReadAsOneRun", "a " ALEF BET " " GIMEL, "a " GIMEL " " BET ALEF},
    {"BracketsMirrorInHebrew", "(" ALEF BET ")", "(" BET ALEF ")"},
    {"MarkStaysAfterItsLetter", ALEF QAMATS BET, BET ALEF QAMATS},
};
#undef ALEF
#undef BET
#undef GIMEL
#undef QAMATS

class DrawingOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(DrawingOrder, PutsRightToLeftRunsInTheOrderTheyAreRead) {
  std::vector<char32_t> line = CodePoints(GetParam().typed);
  engine::ToDrawingOrder(line);
  EXPECT_EQ(Utf8(line), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Lines, DrawingOrder, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

struct JoinCase {
  const char* name;
  std::vector<char32_t> typed;
  std::vector<char32_t> joined;
};

const JoinCase kJoinCases[] = {
    // meem hah meem dal: initial, medial, medial, final (dal joins on its right only).
    {"Muhammad", {0x0645, 0x062D, 0x0645, 0x062F}, {0xFEE3, 0xFEA4, 0xFEE4, 0xFEAA}},
    // seen lam alef meem: lam with alef is one ligature, and meem after alef stands alone.
    {"SalamLigature", {0x0633, 0x0644, 0x0627, 0x0645}, {0xFEB3, 0xFEFC, 0xFEE1}},
    // A letter alone, and one after a letter that never joins on its left (reh).
    {"AloneAndAfterANonJoiner", {0x0628, 0x0020, 0x0631, 0x0628}, {0xFE8F, 0x0020, 0xFEAD, 0xFE8F}},
    // A vowel mark between two letters does not part them.
    {"MarkBetweenLetters", {0x0628, 0x064E, 0x0628}, {0xFE91, 0x064E, 0xFE90}},
    {"LatinUntouched", {U'A', U'b'}, {U'A', U'b'}},
};

class ArabicJoining : public testing::TestWithParam<JoinCase> {};

TEST_P(ArabicJoining, GivesEachLetterTheFormItsNeighboursJoinItWith) {
  std::vector<char32_t> text = GetParam().typed;
  engine::JoinArabicLetters(text);
  EXPECT_EQ(text, GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(Words, ArabicJoining, testing::ValuesIn(kJoinCases),
                         [](const testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

}  // namespace
