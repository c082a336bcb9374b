/*
 * Feeds pointer presses and script actions to a button and counts the clicks that come out. The
 * scene's button calls Count by name on a separate object, so each counted tap has passed through
 * input, the button, the method registry and the component. The first tests settle which press and
 * release pairs are a tap, the later ones what happens during the call and how a script's tap
 * finds its button.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/debug_log.h"
#include "platform/scene/method_registry.h"
#include "platform/services/debug_actions.h"
#include "platform/ui/button.h"
#include "platform/ui/button_taps.h"
#include "platform/ui/image.h"
#include "ui/ui_fixture.h"

namespace {

// What a scene's button calls by name.
struct TapCounter : engine::Component {
  int taps = 0;
  void Count() { ++taps; }
};
// Registering the method is what lets the string "Count" in onClick reach it.
ENGINE_METHOD(TapCounter, Count);

// A button whose own call removes it, as a button that leaves a screen may.
struct SelfDestroyer : engine::Component {
  // The object goes at once, not at the end of the frame, so the button disappears while its own
  // click is still being handled.
  void Boom() { engine::World::Current().DestroyImmediate(gameObject()); }
};
ENGINE_METHOD(SelfDestroyer, Boom);

// The button fills 400x200 pixels with its top-left corner at (100, 100).
constexpr float kInsideX = 300, kInsideY = 200;
// The button covers x 100..500 and y 100..300, so the inside point is its centre and this one is
// well clear of it.
constexpr float kOutsideX = 900, kOutsideY = 1500;

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::RectLayout& layout = Rect("Button", {0, 1}, {400, 200}, {100, -100});
    // With the pivot in the top-left corner, the position places that corner. A centred pivot
    // would give x -100..300 and y 0..200, and the inside point would lie on the edge.
    layout.pivot = {0, 1};
    image_ = layout.gameObject().AddComponent<engine::Image>();
    button_ = layout.gameObject().AddComponent<engine::Button>();
    counter_ = world().CreateObject("Counter").AddComponent<TapCounter>();
    // The counter sits on its own object, so it can still be read after a test switches off or
    // destroys the button.
    button_->onClick.push_back({engine::Handle<engine::GameObject>(counter_->gameObject()), "Count"});
    Frame();
  }
  int taps() const { return counter_->taps; }

  engine::Image* image_ = nullptr;
  engine::Button* button_ = nullptr;
  TapCounter* counter_ = nullptr;
};

TEST_F(ButtonTest, OneTapActsOnceOnRelease) {
  Down(kInsideX, kInsideY);
  Frames(10);
  EXPECT_EQ(taps(), 0) << "a held press must not act yet";
  Up(kInsideX, kInsideY);
  Frames(10);
  EXPECT_EQ(taps(), 1);
}

TEST_F(ButtonTest, TapShorterThanAFrameStillActsOnce) {
  // Both events are fed before any frame runs. A button that looked only at the pointer's state
  // once a frame would see it up and miss the tap.
  engine::Input::FeedPointer({engine::PointerPhase::Down, kInsideX, kInsideY});
  engine::Input::FeedPointer({engine::PointerPhase::Up, kInsideX, kInsideY});
  Frames(3);
  EXPECT_EQ(taps(), 1);
}

TEST_F(ButtonTest, EachTapActsOnce) {
  for (int i = 0; i < 3; ++i) Tap(kInsideX, kInsideY);
  EXPECT_EQ(taps(), 3);
}

TEST_F(ButtonTest, ReleaseOutsideCancels) {
  Down(kInsideX, kInsideY);
  Move(kOutsideX, kOutsideY);
  Up(kOutsideX, kOutsideY);
  EXPECT_EQ(taps(), 0);
}

TEST_F(ButtonTest, PressThatStartedElsewhereDoesNotAct) {
  Down(kOutsideX, kOutsideY);
  Move(kInsideX, kInsideY);
  Up(kInsideX, kInsideY);
  EXPECT_EQ(taps(), 0);
}

TEST_F(ButtonTest, NotInteractableIgnoresTaps) {
  button_->interactable = false;
  Tap(kInsideX, kInsideY);
  // Interactable holds back clicks made from code as well as those from the pointer.
  button_->Click();
  EXPECT_EQ(taps(), 0);
}

TEST_F(ButtonTest, ShowsThePressWhileHeldAndRestoresAfter) {
  // Taken before the press, since pressedScale multiplies the button's own scale and the release
  // has to bring back exactly this value.
  const engine::Vector3 rest = button_->transform().localScale();
  Down(kInsideX, kInsideY);
  EXPECT_TRUE(button_->isPressed());
  EXPECT_EQ(image_->tint, button_->pressedColor);
  EXPECT_NEAR(button_->transform().localScale().x, rest.x * button_->pressedScale, 1e-5f);
  // Released outside, so no tap results, yet the pressed look still has to end.
  Up(kOutsideX, kOutsideY);
  EXPECT_FALSE(button_->isPressed());
  EXPECT_EQ(image_->tint, engine::Color::white());
  EXPECT_EQ(button_->transform().localScale(), rest);
}

TEST_F(ButtonTest, GraphicOnTopTakesThePressInstead) {
  // The cover spans y 0..400 over the full width and so hides the whole button, which lies at y
  // 100..300.
  engine::RectLayout& cover = Rect("Cover", {0, 1}, {1080, 400});
  cover.pivot = {0, 1};
  cover.gameObject().AddComponent<engine::Image>();
  Frame();
  Tap(kInsideX, kInsideY);
  EXPECT_EQ(taps(), 0);
  cover.gameObject().GetComponent<engine::Image>()->raycastTarget = false;
  Tap(kInsideX, kInsideY);
  EXPECT_EQ(taps(), 1) << "a cover that lets presses through";
}

TEST_F(ButtonTest, CodeListenersHearTheClickAfterTheScenesCalls) {
  // Stays -1 if the listener is never called, and would become 0 if it ran before the scene's call
  // to Count.
  int heardWithTaps = -1;
  button_->clicked().SubscribeUnowned([&] { heardWithTaps = taps(); });
  Tap(kInsideX, kInsideY);
  EXPECT_EQ(heardWithTaps, 1);
}

TEST_F(ButtonTest, ButtonDestroyedByItsOwnCallIsSafe) {
  button_->gameObject().AddComponent<SelfDestroyer>();
  // Placed ahead of Count, so the button is destroyed while its list still has an entry to go.
  button_->onClick.insert(button_->onClick.begin(), {engine::Handle<engine::GameObject>(button_->gameObject()), "Boom"});
  Tap(kInsideX, kInsideY);
  Frames(2);
  EXPECT_EQ(world().Find("Button"), nullptr);
}

TEST(MethodCall, UnknownMethodOrEmptyTargetReportsFailure) {
  engine::MethodCall noTarget{{}, "Count"};
  EXPECT_FALSE(noTarget.Call());
  // Count is a known method, so the failed call above comes from the empty target alone.
  EXPECT_TRUE(engine::Methods::Known("Count"));
  EXPECT_FALSE(engine::Methods::Known("NoSuchMethod"));
}

TEST_F(ButtonTest, ScriptTapsAreInstalledOnceAndAgainAfterAReset) {
  // Installed twice more on purpose. A second handler for the same action would make one script
  // tap count as two.
  engine::InstallButtonTaps();
  engine::InstallUi(world());
  engine::DebugActions::Run("tap:Button");
  Frames(2);
  EXPECT_EQ(taps(), 1) << "one click however often the taps were installed";
  // Clearing removes the tap action, so the second tap only counts if InstallUi puts it back.
  engine::DebugActions::ClearForTests();
  engine::InstallUi(world());
  engine::DebugActions::Run("tap:Button");
  Frames(2);
  EXPECT_EQ(taps(), 2);
}

// What a script's "tap:<name>" does to the scene's button named "Button".
struct ScriptTap {
  const char* name;
  const char* action;
  bool interactable;
  bool active;
  int taps;
  // One warning when no active button has the name, as for "Play" or a switched-off button. A
  // button that is found but not interactable gives none.
  std::size_t warnings;
};

class ButtonScriptTapTest : public ButtonTest, public ::testing::WithParamInterface<ScriptTap> {};

TEST_P(ButtonScriptTapTest, ClicksOnlyAnActiveInteractableButtonOfThatName) {
  button_->interactable = GetParam().interactable;
  button_->gameObject().SetActive(GetParam().active);
  engine::Debug::ScopedLogCapture log;
  // True in all four cases, even when nothing is clicked: it tells that the action was recognised,
  // not that a button was hit.
  EXPECT_TRUE(engine::DebugActions::Run(GetParam().action));
  Frames(2);
  EXPECT_EQ(taps(), GetParam().taps);
  EXPECT_EQ(log.Count(engine::Debug::Level::Warning), GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, ButtonScriptTapTest,
    ::testing::Values(ScriptTap{"ByName", "tap:Button", true, true, 1, 0},
                      ScriptTap{"OtherName", "tap:Play", true, true, 0, 1},
                      ScriptTap{"NotInteractable", "tap:Button", false, true, 0, 0},
                      ScriptTap{"Inactive", "tap:Button", true, false, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
