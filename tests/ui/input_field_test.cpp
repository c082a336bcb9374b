/*
 * Types into a one-line text field through fed text and key events and checks what it keeps, shows
 * and reports. The fixture wires a field to two child texts, one for the value and one for the
 * placeholder. Tests focus the field with a tap first, because typing without focus is dropped.
 * Length is counted in characters of UTF-8 text, and text set from code follows the same rules as
 * typed text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/ui_fixture.h"

namespace {

using engine::Input;
using engine::KeyCode;

// The field covers x 240..840, y 910..1010 on the reference screen.
constexpr float kFieldX = 540, kFieldY = 960;
// Straight below the field, which ends at y 1010, so a tap here takes the focus away.
constexpr float kElsewhereX = 540, kElsewhereY = 1700;

class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::RectLayout& layout = Rect("NameField", {0.5f, 0.5f}, {600, 100});
    engine::GameObject& object = layout.gameObject();
    shown_ = world().CreateObject("Text", &object.transform()).AddComponent<engine::Text>();
    hint_ = world().CreateObject("Placeholder", &object.transform()).AddComponent<engine::Text>();
    field_ = object.AddComponent<engine::InputField>();
    field_->textComponent = shown_;
    field_->placeholderComponent = hint_;
    field_->placeholder = "Your name";
    // The limit for tests that set none of their own, which is why longer text ends up as "abcde".
    field_->characterLimit = 5;
    Frame();
  }
  void Type(std::string_view text) {
    // Fed text waits in the input until a frame handles it, so each helper runs one before the
    // test looks at the field.
    Input::FeedText(text);
    Frame();
  }
  void Key(KeyCode key) {
    Input::FeedKey(key);
    Frame();
  }
  void Focus() { Tap(kFieldX, kFieldY); }

  engine::InputField* field_ = nullptr;
  engine::Text* shown_ = nullptr;
  engine::Text* hint_ = nullptr;
};

struct LimitCase {
  const char* name;
  // Counted in characters; 0 means no limit.
  int limit;
  const char* typed;
  const char* kept;
};

// Limits count characters, not bytes: "é" and "ö" are two bytes each.
const LimitCase kLimitCases[] = {
    {"ShortTextKept", 5, "abc", "abc"},
    {"ExactlyAtLimit", 5, "abcde", "abcde"},
    {"CutAtLimit", 5, "abcdefgh", "abcde"},
    {"CutCountsCharactersNotBytes", 4, "h\xC3\xA9ll\xC3\xB6", "h\xC3\xA9ll"},
    {"NoLimit", 0, "a rather long player name", "a rather long player name"},
    {"ControlCharactersDropped", 5, "a\tb\x7F" "c", "abc"},
};

class InputFieldLimit : public InputFieldTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(InputFieldLimit, TypingKeepsAtMostTheLimit) {
  field_->characterLimit = GetParam().limit;
  Focus();
  ASSERT_TRUE(field_->isFocused());
  Type(GetParam().typed);
  EXPECT_EQ(field_->text(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Limits, InputFieldLimit, testing::ValuesIn(kLimitCases),
                         [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, TypingBeforeFocusIsIgnored) {
  Type("abc");
  EXPECT_EQ(field_->text(), "");
}

TEST_F(InputFieldTest, BackspaceRemovesOneWholeCharacter) {
  Focus();
  // Three bytes but two characters. Removing a single byte would leave half of the "é" behind.
  Type("h\xC3\xA9");
  Key(KeyCode::Backspace);
  EXPECT_EQ(field_->text(), "h");
  Key(KeyCode::Backspace);
  // The text is already empty here, and one more Backspace has to leave it so.
  Key(KeyCode::Backspace);
  EXPECT_EQ(field_->text(), "");
}

TEST_F(InputFieldTest, EnterEscapeAndTapElsewhereEndTheEdit) {
  int ended = 0;
  field_->endEdit().SubscribeUnowned([&] { ++ended; });
  for (KeyCode key : {KeyCode::Enter, KeyCode::Escape}) {
    Focus();
    Key(key);
    EXPECT_FALSE(field_->isFocused());
  }
  Focus();
  Tap(kElsewhereX, kElsewhereY);
  EXPECT_FALSE(field_->isFocused());
  // One each for Enter, Escape and the tap elsewhere.
  EXPECT_EQ(ended, 3);
  Type("x");
  EXPECT_EQ(field_->text(), "");
}

TEST_F(InputFieldTest, PlaceholderShowsOnlyWhileEmptyAndIdle) {
  EXPECT_TRUE(hint_->gameObject().activeSelf());
  EXPECT_EQ(hint_->text, "Your name");
  Focus();
  EXPECT_FALSE(hint_->gameObject().activeSelf()) << "hidden while editing";
  Type("Ann");
  // The field is idle again but not empty, so the placeholder has to stay hidden.
  Key(KeyCode::Enter);
  EXPECT_FALSE(hint_->gameObject().activeSelf());
  EXPECT_EQ(shown_->text, "Ann");
  field_->SetText("");
  EXPECT_TRUE(hint_->gameObject().activeSelf());
}

TEST_F(InputFieldTest, ValueChangedOnlyWhenTheTextChanges) {
  int changes = 0;
  field_->valueChanged().SubscribeUnowned([&] { ++changes; });
  field_->SetText("abc");
  // The same text again, so nothing is reported.
  field_->SetText("abc");
  // Cut to "abcde", which differs from "abc" and is the second change. The text set next is cut to
  // "abcde" as well and so isn't a third.
  field_->SetText("abcdefg");
  EXPECT_EQ(field_->text(), "abcde");
  field_->SetText("abcdefgh");  // cut to the same text
  EXPECT_EQ(changes, 2);
}

// Text set from outside the keyboard (the browser's text box, a stored name) is held to
// the same line and limit as typing.
TEST_F(InputFieldTest, TextSetFromOutsideIsOneLineWithinTheLimit) {
  struct Case {
    const char* given;
    int limit;
    const char* kept;
  };
  // Breaks and tabs are taken out, not turned into spaces. The third text has 13 characters and
  // loses only the last; the 12 kept take 21 bytes, so a limit in bytes would cut far too early.
  // The last holds a Unicode line separator, which counts as a break too.
  const Case cases[] = {
      {"Ada\nLovelace", 12, "AdaLovelace"},
      {"a\r\nb\tc", 12, "abc"},
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA" "\xC5\x81\xC3\xB3" "d\xC5\xBA" "\xC5\x81\xC3\xB3" "d\xC5\xBA" "\xC5\x81", 12,
       "\xC5\x81\xC3\xB3" "d\xC5\xBA" "\xC5\x81\xC3\xB3" "d\xC5\xBA" "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
      {"line\xE2\x80\xA8" "break", 0, "linebreak"},
  };
  for (const Case& c : cases) {
    // Set before the text, since the limit is applied as SetText takes the text in.
    field_->characterLimit = c.limit;
    field_->SetText(c.given);
    EXPECT_EQ(field_->text(), c.kept) << c.given;
  }
}

}  // namespace
