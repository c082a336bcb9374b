// The one UTF-8 rule the JSON reader, the JSON writer and stored settings share.
#include "platform/base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// One input and the expected answer; name becomes the suffix of the test's name.
struct SequenceCase {
  const char* name;
  std::string text;
  // Bytes from the start that could still belong to a valid sequence, which is not the whole
  // length when wellFormed is false.
  std::size_t length;
  bool wellFormed;
};

class Utf8SequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(Utf8SequenceTest, TellsHowManyBytesBeginItWellAndWhetherTheyMakeOne) {
  const SequenceCase& c = GetParam();
  const Utf8Sequence sequence = Utf8SequenceAt(c.text);
  EXPECT_EQ(sequence.length, c.length);
  EXPECT_EQ(sequence.wellFormed, c.wellFormed);
}

// E5 90 is two good bytes of three, so length 2 but not well formed. E0 is a valid lead that 80
// may not follow, so length 1; C1 could only begin an overlong form, so 0. The last literal is
// split because "\x90A" would be read as a single hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8SequenceTest,
    testing::Values(SequenceCase{"Ascii", "Ab", 1, true}, SequenceCase{"TwoBytes", "\xC3\xA9x", 2, true},
                    SequenceCase{"ThreeBytes", "\xE5\x90\x8D", 3, true},
                    SequenceCase{"FourBytes", "\xF0\x9F\x98\x80", 4, true},
                    SequenceCase{"LastCodePoint", "\xF4\x8F\xBF\xBF", 4, true},
                    SequenceCase{"Empty", "", 0, false}, SequenceCase{"LoneContinuation", "\x80", 0, false},
                    SequenceCase{"OverlongLead", "\xC1\xBF", 0, false}, SequenceCase{"NoLead", "\xFF", 0, false},
                    SequenceCase{"OverlongThreeBytes", "\xE0\x80\x80", 1, false},
                    SequenceCase{"Surrogate", "\xED\xA0\x80", 1, false},
                    SequenceCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", 1, false},
                    SequenceCase{"CutShort", "\xE5\x90", 2, false},
                    SequenceCase{"BrokenThirdByte", "\xE5\x90" "A", 2, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
