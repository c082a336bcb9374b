/*
 * Lays out text with a real font face and checks the glyph rectangles, the measured size and the
 * glyph atlas behind them, then the quads a Text draws and the UTF-8 helpers. Most layout tests
 * share one font, loaded once for a suite, and skip when its file is missing. Tests that add a
 * fallback face or watch an atlas change load a font of their own, because both outlast a single
 * layout. The UTF-8 tests need no font.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"

namespace {

using engine::Font;
using engine::TextAnchor;
using engine::UiRect;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kPixels = 48;
// Spans x 100 to 900 and y 200 to 600, with its centre at (500, 400). As the origin is not zero, a
// layout that ignored it would fall outside.
const UiRect kBox{100, 200, 800, 400};

// Starts inside out so that the first glyph replaces all four limits. With no glyphs it stays that
// way and the centres mean nothing, so check for glyphs first where that matters. y grows
// downward, so top is the smaller value.
struct Bounds {
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  float centreX() const { return (left + right) / 2; }
  float centreY() const { return (top + bottom) / 2; }
};

Bounds BoundsOf(const Font::Layout& layout) {
  Bounds b;
  for (const engine::GlyphQuad& g : layout.glyphs) {
    b.left = std::min(b.left, g.rect.x);
    b.right = std::max(b.right, g.rect.xMax());
    b.top = std::min(b.top, g.rect.y);
    b.bottom = std::max(b.bottom, g.rect.yMax());
  }
  return b;
}

// Holds one font for a whole suite, since loading it for every test would be repeated work.
// TextAlignment derives from this class but is a suite of its own, so the font is loaded and freed
// again for it. Atlases filled by one test are still there for the next, so tests on the shared
// font should not depend on a fresh atlas.
class TextLayoutTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // release() hands ownership to the raw pointer, which TearDownTestSuite deletes. A failed load
    // leaves it null, and SetUp turns that into a skip.
    font_ = Font::FromFile(kFontFile, error).release();
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override {
    if (!font_) GTEST_SKIP() << kFontFile << " is missing (tools/install-deps installs fonts-dejavu-core)";
  }
  // Valid in test bodies: a skip in SetUp keeps the body from running, so the pointer is not null
  // there.
  static Font& font() { return *font_; }
  static inline Font* font_ = nullptr;
};

struct AlignCase {
  const char* name;
  TextAnchor anchor;
  int column;  // 0 left, 1 centre, 2 right
  int row;     // 0 top, 1 middle, 2 bottom
};

const AlignCase kAlignCases[] = {
    {"UpperLeft", TextAnchor::UpperLeft, 0, 0},       {"UpperCenter", TextAnchor::UpperCenter, 1, 0},
    {"UpperRight", TextAnchor::UpperRight, 2, 0},     {"MiddleLeft", TextAnchor::MiddleLeft, 0, 1},
    {"MiddleCenter", TextAnchor::MiddleCenter, 1, 1}, {"MiddleRight", TextAnchor::MiddleRight, 2, 1},
    {"LowerLeft", TextAnchor::LowerLeft, 0, 2},       {"LowerCenter", TextAnchor::LowerCenter, 1, 2},
    {"LowerRight", TextAnchor::LowerRight, 2, 2},
};

class TextAlignment : public TextLayoutTest, public testing::WithParamInterface<AlignCase> {};

// Glyph ink sits a few pixels inside the line box (side bearings, ascent above capitals),
// so edges are checked within a fraction of the em.
TEST_P(TextAlignment, GlyphsSitOnTheRequestedSideOfTheBox) {
  const AlignCase& c = GetParam();
  const Font::Layout layout = font().LayOut("HELLO", kPixels, kBox, c.anchor, true);
  ASSERT_FALSE(layout.glyphs.empty());
  const Bounds b = BoundsOf(layout);
  // 48 * 0.3 = 14.4 pixels. The top and bottom checks below allow 24, as the room above capitals
  // and below the baseline is larger than the side bearings.
  const float slack = kPixels * 0.3f;
  EXPECT_GE(b.left, kBox.x - 1);
  EXPECT_LE(b.right, kBox.xMax() + 1);
  EXPECT_GE(b.top, kBox.y - 1);
  EXPECT_LE(b.bottom, kBox.yMax() + 1);
  // One-sided checks are enough for the outer columns and rows, because the four checks above
  // already keep the glyphs from passing the box's edges by more than a pixel.
  if (c.column == 0) { EXPECT_LT(b.left - kBox.x, slack); }
  if (c.column == 1) { EXPECT_NEAR(b.centreX(), kBox.x + kBox.width / 2, slack); }
  if (c.column == 2) { EXPECT_LT(kBox.xMax() - b.right, slack); }
  if (c.row == 0) { EXPECT_LT(b.top - kBox.y, kPixels * 0.5f); }
  if (c.row == 1) { EXPECT_NEAR(b.centreY(), kBox.y + kBox.height / 2, kPixels * 0.3f); }
  if (c.row == 2) { EXPECT_LT(kBox.yMax() - b.bottom, kPixels * 0.5f); }
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignment, testing::ValuesIn(kAlignCases),
                         [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST_F(TextLayoutTest, WrapKeepsLongTextInsideANarrowBox) {
  const UiRect narrow{0, 0, 300, 1000};
  const char* sentence = "the quick brown fox jumps over the lazy dog";
  const Font::Layout wrapped = font().LayOut(sentence, kPixels, narrow, TextAnchor::UpperLeft, true);
  const Font::Layout oneLine = font().LayOut(sentence, kPixels, narrow, TextAnchor::UpperLeft, false);
  EXPECT_LE(BoundsOf(wrapped).right, narrow.xMax() + 1);
  EXPECT_LE(wrapped.width, narrow.width);
  EXPECT_GT(oneLine.width, narrow.width);
  // The unwrapped layout has one line, so its height serves as the line height. The small
  // allowance absorbs float rounding.
  EXPECT_GE(wrapped.height, 3 * oneLine.height - 0.01f) << "at least three lines";
}

// Text drawn every frame is laid out into room kept from the frame before, which held
// other text: what comes out must be what a fresh layout gives, glyph for glyph.
TEST_F(TextLayoutTest, LayingOutIntoKeptRoomGivesWhatAFreshLayoutGives) {
  const UiRect narrow{0, 0, 300, 1000};
  const struct {
    const char* text;
    TextAnchor anchor;
    bool wrap;
  } cases[] = {
      {"the quick brown fox jumps over the lazy dog", TextAnchor::UpperLeft, true},
      {"A\nB", TextAnchor::MiddleCenter, false},
      {"+5", TextAnchor::MiddleCenter, false},
      {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 12 \xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", TextAnchor::UpperRight, false},
      {"", TextAnchor::UpperLeft, false},
      {"two  spaces \n\nand an empty line", TextAnchor::LowerCenter, true},
  };
  // Seeds the kept layout with more lines than the first short cases need and with a different
  // box, so stale glyphs or positions would show up below.
  Font::Layout kept = font().LayOut("a longer text\nthat leaves room behind\nin three lines", kPixels, kBox,
                                    TextAnchor::UpperLeft, false);
  // The layout is carried from case to case, never reset: it shrinks from a wrapped sentence to
  // two glyphs, mixes scripts, drops to nothing for the empty text and grows again for the last
  // case.
  for (const auto& c : cases) {
    font().LayOutInto(kept, c.text, kPixels, narrow, c.anchor, c.wrap);
    const Font::Layout fresh = font().LayOut(c.text, kPixels, narrow, c.anchor, c.wrap);
    // Exact equality, not a tolerance: the same input must take the same path whether or not the
    // room was used before.
    EXPECT_EQ(kept.atlas, fresh.atlas) << c.text;
    EXPECT_EQ(kept.width, fresh.width) << c.text;
    EXPECT_EQ(kept.height, fresh.height) << c.text;
    // Stops here on a mismatch, because the loop indexes both lists by the fresh one's size.
    ASSERT_EQ(kept.glyphs.size(), fresh.glyphs.size()) << c.text;
    for (size_t i = 0; i < fresh.glyphs.size(); ++i) {
      EXPECT_EQ(kept.glyphs[i].rect.x, fresh.glyphs[i].rect.x) << c.text << " glyph " << i;
      EXPECT_EQ(kept.glyphs[i].rect.y, fresh.glyphs[i].rect.y) << c.text << " glyph " << i;
      EXPECT_EQ(kept.glyphs[i].uv.x, fresh.glyphs[i].uv.x) << c.text << " glyph " << i;
    }
  }
}

TEST_F(TextLayoutTest, NewlineStartsALineAndLineSpacingScalesIt) {
  const Font::Layout one = font().LayOut("A", kPixels, kBox, TextAnchor::UpperLeft, false);
  const Font::Layout two = font().LayOut("A\nB", kPixels, kBox, TextAnchor::UpperLeft, false);
  const Font::Layout spaced = font().LayOut("A\nB", kPixels, kBox, TextAnchor::UpperLeft, false, 1.5f);
  EXPECT_NEAR(two.height, 2 * one.height, 0.01f);
  // Spacing applies to the last line too: two lines at 1.5 measure three plain line heights, not
  // two and a half.
  EXPECT_NEAR(spaced.height, 1.5f * two.height, 0.01f);
  ASSERT_EQ(two.glyphs.size(), 2u);
  EXPECT_NEAR(two.glyphs[1].rect.x, two.glyphs[0].rect.x, kPixels * 0.1f);
  EXPECT_GT(two.glyphs[1].rect.y, two.glyphs[0].rect.yMax() - 1);
}

TEST_F(TextLayoutTest, TrailingSpacesDoNotShiftCentredText) {
  const Bounds plain = BoundsOf(font().LayOut("Hi", kPixels, kBox, TextAnchor::MiddleCenter, true));
  const Bounds spaced = BoundsOf(font().LayOut("Hi   ", kPixels, kBox, TextAnchor::MiddleCenter, true));
  // If the three spaces counted towards the width, centring would move the word left by half of
  // what they take up.
  EXPECT_NEAR(spaced.left, plain.left, 0.01f);
}

TEST_F(TextLayoutTest, WidthGrowsInProportionToSize) {
  const float small = font().MeasureLine("Level 12", 30);
  const float big = font().MeasureLine("Level 12", 60);
  EXPECT_GT(small, 0);
  EXPECT_NEAR(big / small, 2.0f, 0.05f);
  // MeasureLine and a laid-out line must agree, so a caller can measure first and lay out later.
  EXPECT_NEAR(font().LayOut("Level 12", 60, kBox, TextAnchor::UpperLeft, false).width, big, 0.01f);
}

TEST_F(TextLayoutTest, NothingToLayOutGivesNoGlyphs) {
  EXPECT_TRUE(font().LayOut("", kPixels, kBox, TextAnchor::UpperLeft, true).glyphs.empty());
  EXPECT_TRUE(font().LayOut("   ", kPixels, kBox, TextAnchor::UpperLeft, true).glyphs.empty());
  EXPECT_TRUE(font().LayOut("abc", 0, kBox, TextAnchor::UpperLeft, true).glyphs.empty());
}

// A character the face has no glyph for (Japanese, most emoji) shows as one shared empty
// box, never as a question mark that reads as part of the name.
TEST_F(TextLayoutTest, CharactersOutsideTheFaceShowAsAnEmptyBox) {
  // The reference box. Later layouts use the same size and so the same atlas, where equal uv means
  // the very same stored glyph.
  const Font::Layout box = font().LayOut("\xE2\x96\xA1", kPixels, kBox, TextAnchor::UpperLeft, false);
  ASSERT_EQ(box.glyphs.size(), 1u);
  for (const char* missing : {"\xE3\x81\x95", "\xF0\x9F\xA6\x84"}) {  // "sa" in hiragana, a unicorn
    const Font::Layout odd = font().LayOut(missing, kPixels, kBox, TextAnchor::UpperLeft, false);
    ASSERT_EQ(odd.glyphs.size(), 1u) << missing;
    EXPECT_EQ(odd.glyphs[0].uv.x, box.glyphs[0].uv.x) << missing;
    EXPECT_EQ(odd.glyphs[0].uv.y, box.glyphs[0].uv.y) << missing;
  }
  const Font::Layout question = font().LayOut("?", kPixels, kBox, TextAnchor::UpperLeft, false);
  EXPECT_NE(question.glyphs[0].uv.x, box.glyphs[0].uv.x);
}

// Control characters and the ones that only steer others (a zero-width joiner, an emoji's
// variation selector) draw nothing and never start a line.
TEST_F(TextLayoutTest, ControlCharactersDrawNothingAndBreakNoLine) {
  const Font::Layout plain = font().LayOut("AB", kPixels, kBox, TextAnchor::UpperLeft, false);
  // Some literals are split before B because a hex escape takes in as many hex digits as follow,
  // and B is one of them.
  for (const char* text : {"A\tB", "A\rB", "A\x7F" "B", "A\xE2\x80\xA8" "B", "A\xE2\x80\x8D" "B", "A\xEF\xB8\x8F" "B"}) {
    const Font::Layout odd = font().LayOut(text, kPixels, kBox, TextAnchor::UpperLeft, false);
    EXPECT_EQ(odd.glyphs.size(), 2u) << text;
    EXPECT_NEAR(odd.width, plain.width, 0.01f) << text;
    EXPECT_NEAR(odd.height, plain.height, 0.01f) << text;
  }
}

TEST_F(TextLayoutTest, NamesInOtherLatinScriptsGreekCyrillicHebrewAndArabicHaveTheirOwnGlyphs) {
  const Font::Layout box = font().LayOut("\xE2\x96\xA1", kPixels, kBox, TextAnchor::UpperLeft, false);
  for (const char* name : {"\xC5\x81\xC3\xB3" "d\xC5\xBA",                 // Lodz with its accents
                           "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xB7",            // Nike
                           "\xD0\x9E\xD0\xBB\xD1\x8F",                     // Olya
                           "\xD7\xA9\xD7\xA8\xD7\x94",                     // Sarah
                           "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF"}) {        // Muhammad
    const Font::Layout layout = font().LayOut(name, kPixels, kBox, TextAnchor::UpperLeft, false);
    // Needed because the loop below would pass without checking anything if the layout were empty.
    ASSERT_FALSE(layout.glyphs.empty()) << name;
    // A glyph counts as the box when both coordinates match; two different glyphs may well share a
    // row or a column of the atlas.
    for (const engine::GlyphQuad& g : layout.glyphs)
      EXPECT_FALSE(g.uv.x == box.glyphs[0].uv.x && g.uv.y == box.glyphs[0].uv.y) << name;
  }
}

TEST_F(TextLayoutTest, AFallbackFaceThatCannotBeReadIsReportedByItsPath) {
  std::string error;
  auto fresh = Font::FromFile(kFontFile, error);
  ASSERT_TRUE(fresh) << error;
  EXPECT_FALSE(fresh->AddFallback("/nowhere/Missing.ttf", error));
  EXPECT_NE(error.find("/nowhere/Missing.ttf"), std::string::npos) << error;
  // The failed call must leave the font usable with the face it already has.
  EXPECT_EQ(fresh->LayOut("Ab", kPixels, kBox, TextAnchor::UpperLeft, false).glyphs.size(), 2u);
}

// A drawing side may hold an atlas's picture by address: a face added later must not swap
// the atlas for a new one (a new picture at the old address would look uploaded).
TEST_F(TextLayoutTest, AFallbackAddedAfterLayoutKeepsTheAtlasAndItsGlyphs) {
  // A font of its own, since the fallback added below stays with it and would reach other tests
  // through the shared one.
  std::string error;
  auto fresh = Font::FromFile(kFontFile, error);
  ASSERT_TRUE(fresh) << error;
  const Font::Layout before = fresh->LayOut("A", kPixels, kBox, TextAnchor::UpperLeft, false);
  ASSERT_TRUE(fresh->AddFallback(kFontFile, error)) << error;
  const Font::Layout after = fresh->LayOut("AB", kPixels, kBox, TextAnchor::UpperLeft, false);
  EXPECT_EQ(after.atlas, before.atlas);
  ASSERT_EQ(after.glyphs.size(), 2u);
  EXPECT_EQ(after.glyphs[0].uv.x, before.glyphs[0].uv.x);
  EXPECT_EQ(after.glyphs[0].uv.y, before.glyphs[0].uv.y);
}

// The glyph atlas holds one channel, starts small, and grows without moving a glyph it
// already placed: text laid out before the growth still points at its glyphs.
TEST_F(TextLayoutTest, TheAtlasIsOneChannelAndGrowsWithoutMovingPlacedGlyphs) {
  std::string error;
  auto fresh = Font::FromFile(kFontFile, error);
  ASSERT_TRUE(fresh) << error;
  // Large enough that the 51 letters laid out below do not fit the atlas's starting height.
  constexpr float kLarge = 250;
  const Font::Layout first = fresh->LayOut("A", kLarge, kBox, TextAnchor::UpperLeft, false);
  ASSERT_EQ(first.glyphs.size(), 1u);
  // A reference, so later reads see the atlas as it is after growing; firstHeight is copied for
  // that reason. It also relies on the font keeping the atlas at the same address.
  const engine::Texture& atlas = *first.atlas;
  EXPECT_EQ(atlas.format, engine::Texture::Format::Coverage);
  EXPECT_EQ(atlas.pixels.size(), static_cast<size_t>(atlas.width) * atlas.height);
  const int firstHeight = atlas.height;
  std::string alphabet;
  for (char c = 'B'; c <= 'Z'; ++c) alphabet += c;
  for (char c = 'a'; c <= 'z'; ++c) alphabet += c;
  const Font::Layout more = fresh->LayOut(alphabet, kLarge, kBox, TextAnchor::UpperLeft, false);
  EXPECT_EQ(more.atlas, &atlas) << "one atlas per size";
  EXPECT_GT(atlas.height, firstHeight);
  const Font::Layout again = fresh->LayOut("A", kLarge, kBox, TextAnchor::UpperLeft, false);
  // The height has grown by now, so equal uv values also mean that they do not depend on it.
  // Dividing by the height would shift them at every growth.
  EXPECT_EQ(again.glyphs[0].uv.x, first.glyphs[0].uv.x);
  EXPECT_EQ(again.glyphs[0].uv.y, first.glyphs[0].uv.y);
  // A request for 230 is served from the atlas made for 250, while 20 gets a separate one.
  EXPECT_EQ(fresh->LayOut("A", kLarge - 20, kBox, TextAnchor::UpperLeft, false).atlas, &atlas)
      << "sizes between two bakes share the bigger one";
  EXPECT_NE(fresh->LayOut("A", 20, kBox, TextAnchor::UpperLeft, false).atlas, &atlas);
}

// Once uploaded the drawing side frees an atlas's pixels; the font draws them again, with
// every glyph where it was, when they are needed back or a new glyph joins.
TEST_F(TextLayoutTest, AnAtlasWhosePixelsWereFreedIsDrawnAgainAlike) {
  std::string error;
  auto fresh = Font::FromFile(kFontFile, error);
  ASSERT_TRUE(fresh) << error;
  const Font::Layout hello = fresh->LayOut("Hello", kPixels, kBox, TextAnchor::UpperLeft, false);
  // The layout exposes its atlas as const. The test takes the drawing side's part and empties the
  // pixels, so it needs write access.
  auto& atlas = const_cast<engine::Texture&>(*hello.atlas);
  ASSERT_TRUE(atlas.refill);
  const std::vector<uint8_t> drawn = atlas.pixels;
  // Guards the comparisons below: with a blank picture they would match without proving anything.
  ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](uint8_t v) { return v != 0; }));

  atlas.pixels.clear();
  atlas.refill(atlas);
  EXPECT_EQ(atlas.pixels, drawn);

  atlas.pixels.clear();
  // Read before the exclamation mark is laid out, which is the new glyph that must raise it while
  // the pixels are gone.
  const uint64_t version = atlas.version;
  fresh->LayOut("Hello!", kPixels, kBox, TextAnchor::UpperLeft, false);
  EXPECT_GT(atlas.version, version) << "a new glyph asks for a new upload";
  // The added glyph must fit without growth, so index i means the same pixel in both pictures.
  ASSERT_EQ(atlas.pixels.size(), drawn.size());
  size_t differing = 0;
  // Counts just the pixels that had ink before. Pixels that were empty may differ, because the new
  // glyph is drawn into some of them.
  for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != 0 && atlas.pixels[i] != drawn[i];
  EXPECT_EQ(differing, 0u) << "the glyphs drawn before are back in place";
}

// The quads a text draws into a portrait screen's list, at one pixel a canvas unit.
std::vector<engine::UiQuad> Drawn(const engine::Text& text, const UiRect& box) {
  engine::UiDrawList list;
  list.Clear(1080, 1920);
  text.Draw(list, box, 1);
  return list.quads;
}

TEST(TextDraw, OutlineDrawsCopiesBeneathTheGlyphs) {
  engine::Text text;
  text.text = "Go";
  const std::vector<engine::UiQuad> plain = Drawn(text, kBox);
  if (plain.empty()) GTEST_SKIP() << "no font available";
  text.outlineWidth = 3;
  text.outlineColor = engine::Color::white();
  text.color = engine::Color::black();
  const std::vector<engine::UiQuad> outlined = Drawn(text, kBox);
  // Eight outline copies and the text itself for every glyph: two quads for the plain word become
  // 18. The copies come first in the list, which puts them beneath the text.
  ASSERT_EQ(outlined.size(), 9 * plain.size());
  EXPECT_EQ(outlined.front().color, engine::Color::white());
  EXPECT_EQ(outlined.back().color, engine::Color::black());
}

// fits says whether the drawn line stays inside the rectangle, keepsItsSize whether its glyphs are
// as tall as with shrinking off.
struct ShrinkCase {
  const char* name;
  const char* text;
  bool shrinkToFit;
  bool fits;
  bool keepsItsSize;
};

class TextShrink : public testing::TestWithParam<ShrinkCase> {};

// A line wider than its rectangle is drawn smaller, left-aligned inside it, where asked.
TEST_P(TextShrink, AWideLineKeepsInsideItsRectangleWhereAsked) {
  const ShrinkCase& c = GetParam();
  const UiRect box{100, 200, 300, 80};
  engine::Text text;
  text.text = c.text;
  text.wrap = false;
  text.alignment = TextAnchor::MiddleLeft;
  text.shrinkToFit = c.shrinkToFit;
  const std::vector<engine::UiQuad> drawn = Drawn(text, box);
  if (drawn.empty()) GTEST_SKIP() << "no font available";
  // The same text is drawn again with shrinking off, as the measure for the size it was designed
  // at.
  text.shrinkToFit = false;
  const std::vector<engine::UiQuad> asDesigned = Drawn(text, box);
  float left = 1e9f, right = -1e9f;
  for (const engine::UiQuad& q : drawn) {
    left = std::min(left, q.rect.x);
    right = std::max(right, q.rect.xMax());
  }
  // Compares two truths, so a row with fits false must really overflow. WideLineAsDesigned thus
  // proves that the text WideLine has to shrink is too wide for 300 pixels.
  EXPECT_EQ(left >= box.x - 0.5f && right <= box.xMax() + 0.5f, c.fits) << "from " << left << " to " << right;
  EXPECT_EQ(drawn.front().rect.height == asDesigned.front().rect.height, c.keepsItsSize);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextShrink,
                         testing::Values(ShrinkCase{"ShortLine", "Ada", true, true, true},
                                         ShrinkCase{"WideLine", "WWWWWWWWWWWW", true, true, false},
                                         ShrinkCase{"WideLineAsDesigned", "WWWWWWWWWWWW", false, false, true}),
                         [](const auto& info) { return info.param.name; });

struct Utf8Case {
  const char* name;
  std::string text;
  std::u32string codePoints;
};

// Malformed input gives one U+FFFD for the bad byte and decoding goes on: the b after the stray
// byte survives. CutShort ends on a lead byte whose continuation never comes.
const Utf8Case kUtf8Cases[] = {
    {"Ascii", "Go!", U"Go!"},
    {"TwoByte", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
    {"ThreeByte", "\xE2\x82\xAC", U"\u20AC"},
    {"FourByte", "\xF0\x9F\x98\x80", U"\U0001F600"},
    {"StrayContinuationByte", "a\x80" "b", U"a\uFFFD" "b"},
    {"CutShort", "a\xC3", U"a\uFFFD"},
};

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, DecodesOrReplaces) {
  const std::vector<char32_t> decoded = engine::DecodeUtf8(GetParam().text);
  EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), GetParam().codePoints);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decoding, testing::ValuesIn(kUtf8Cases),
                         [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(Utf8Encoding, WellFormedTextEncodesBackUnchanged) {
  for (const Utf8Case& c : kUtf8Cases) {
    // Such rows cannot round-trip: U+FFFD encodes to three bytes of its own, not to the bad byte
    // it replaced.
    if (c.codePoints.find(U'\uFFFD') != std::u32string::npos) continue;  // malformed on purpose
    std::string encoded;
    for (char32_t point : c.codePoints) engine::AppendUtf8(encoded, point);
    EXPECT_EQ(encoded, c.text) << c.name;
  }
}

TEST(Utf8Editing, PopRemovesOneWholeCodePoint) {
  // One, two and four bytes, seven in all, so popping a single byte would leave a broken sequence
  // behind.
  std::string s = "a\xC3\xA9\xF0\x9F\x98\x80";
  EXPECT_EQ(engine::CodePointCount(s), 3u);
  engine::PopLastCodePoint(s);
  EXPECT_EQ(s, "a\xC3\xA9");
  engine::PopLastCodePoint(s);
  EXPECT_EQ(s, "a");
  engine::PopLastCodePoint(s);
  // One pop more than there are code points: on an empty string it must change nothing.
  engine::PopLastCodePoint(s);
  EXPECT_EQ(s, "");
}

}  // namespace
