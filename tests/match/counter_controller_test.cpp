#include "match/counter_controller.h"

#include <optional>
#include <string>
#include <vector>

#include "match_fixture.h"
#include "platform/scene/transform.h"
#include "platform/services/app_events.h"

namespace game {
namespace {

using State = LevelManager::LevelState;

// 1/64 s is exact in binary, so real times in the trace add up without rounding.
constexpr double kCountdownFrame = 1.0 / 64;
constexpr double kCountdownTolerance = 1e-9;
constexpr int kFrameLimit = 64 * 10;

struct Step {
  std::string text;
  double at;                  // real seconds after the countdown started
  std::optional<std::string> sound;  // what played with it
};

struct CountdownCase {
  const char* name;
  std::optional<int> number;  // none: the count the match opens with
  bool withText;
  float timeScale;
  std::vector<Step> steps;
  double playingAt;  // real seconds after the countdown started
};

class CountdownTest : public MatchTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownTest, ShowsEachStepAndStartsTheMatchOnTime) {
  const CountdownCase& c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  BuildMatchInto({.withCounterText = c.withText}, [&](LevelManager& match) {
    // Counting from another number: the match must not open with its own count.
    if (c.number) match.SetEnabled(false);
  });
  Frame(kCountdownFrame);
  const double started = engine::Time::unscaledTime();
  if (c.number) Match().StartRoutine(Match().counter->StartCountingFrom(*c.number));

  std::optional<double> playingAt;
  for (int i = 0; i < kFrameLimit && !playingAt; ++i) {
    if (Match().state == State::Playing)
      playingAt = engine::Time::unscaledTime() - started;
    else
      Frame(kCountdownFrame);
  }
  ASSERT_TRUE(playingAt) << "the match never started";
  EXPECT_NEAR(*playingAt, c.playingAt, kCountdownTolerance);

  const auto shown = Traced("countdown");
  ASSERT_EQ(shown.size(), c.steps.size());
  const auto sounds = Traced("sound");
  size_t soundsMatched = 0;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE(c.steps[i].text);
    EXPECT_EQ(shown[i].value("text", ""), c.steps[i].text);
    const double at = shown[i].value("t", -1.0) - started;
    EXPECT_NEAR(at, c.steps[i].at, kCountdownTolerance);
    if (c.steps[i].sound) {
      ASSERT_LT(soundsMatched, sounds.size());
      EXPECT_EQ(sounds[soundsMatched].value("clip", ""), *c.steps[i].sound);
      EXPECT_NEAR(sounds[soundsMatched].value("t", -1.0) - started, c.steps[i].at, kCountdownTolerance);
      ++soundsMatched;
    }
  }
  EXPECT_EQ(sounds.size(), soundsMatched) << "a step played a sound it should not";
  if (c.withText) {
    EXPECT_EQ(Match().counter->counterText->text, c.steps.back().text);
  }
}

const Step kThree{"3", 0, "beep"};
const Step kTwo{"2", 1, "beep"};
const Step kOne{"1", 2, std::nullopt};

INSTANTIATE_TEST_SUITE_P(
    Numbers, CountdownTest,
    ::testing::Values(
        CountdownCase{"MatchOpensWithThree", std::nullopt, true, 1, {kThree, kTwo, kOne, {"GO!", 3, "go"}}, 3.75},
        CountdownCase{"PausedGameStillCounts", std::nullopt, true, 0, {kThree, kTwo, kOne, {"GO!", 3, "go"}}, 3.75},
        CountdownCase{"FromOne", 1, true, 1, {{"1", 0, std::nullopt}, {"GO!", 1, "go"}}, 1.75},
        CountdownCase{"FromZero", 0, true, 1, {{"GO!", 0, "go"}}, 0.75},
        CountdownCase{"FromBelowZero", -4, true, 1, {{"GO!", 0, "go"}}, 0.75},
        CountdownCase{"WithoutText", std::nullopt, false, 1, {}, 0},
        CountdownCase{"WithoutTextFromFive", 5, false, 1, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using CounterTest = MatchTest;

TEST_F(CounterTest, ShrinksAwayAfterTheStartAndSwitchesItsObjectOff) {
  BuildMatch();
  Frame(kCountdownFrame);
  while (Match().state != State::Playing) Frame(kCountdownFrame);
  CounterController& counter = *Match().counter;
  EXPECT_TRUE(counter.gameObject().activeSelf());
  Frames(static_cast<int>(CounterController::kShrinkSeconds / kCountdownFrame) + 1, kCountdownFrame);
  EXPECT_FALSE(counter.gameObject().activeSelf());
  EXPECT_EQ(counter.counterText->transform().localScale(), engine::Vector3::zero());
  // Switching the counter off ends nothing of the match: it keeps playing.
  EXPECT_EQ(Match().state, State::Playing);
}

TEST_F(CounterTest, WithoutACounterTheMatchStartsOnItsFirstFrame) {
  BuildMatch({.withCounter = false});
  Frame(kCountdownFrame);
  EXPECT_EQ(Match().state, State::Playing);
  EXPECT_TRUE(Traced("countdown").empty());
  EXPECT_TRUE(SoundsPlayed().empty());
}

// A browser's first launch: the platform wants a tap before sound can play, so the
// countdown (and its first beep) waits for it, then runs its full length.
TEST_F(CounterTest, WaitsForThePlayersTapWhereThePlatformAsksForOne) {
  int asked = 0;
  engine::AppEvents::SetPlayerGesturePrompt([&asked] { ++asked; });
  engine::AppEvents::RequestPlayerGesture();
  BuildMatch();
  Frames(64 * 5, kCountdownFrame);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Match().state, State::Intro);
  EXPECT_TRUE(Traced("countdown").empty());
  EXPECT_TRUE(SoundsPlayed().empty());

  engine::AppEvents::PlayerGestureGiven();
  engine::AppEvents::SetPlayerGesturePrompt(nullptr);
  const double tapped = engine::Time::unscaledTime();
  while (Match().state != State::Playing) Frame(kCountdownFrame);
  EXPECT_NEAR(engine::Time::unscaledTime() - tapped, 3.75, 2 * kCountdownFrame);
  ASSERT_FALSE(SoundsPlayed().empty());
  EXPECT_EQ(SoundsPlayed().front(), "beep");
}

// Desktop and headless need no tap: asking for one waits for nothing.
TEST_F(CounterTest, WithoutAPromptAskingForATapWaitsForNothing) {
  engine::AppEvents::RequestPlayerGesture();
  EXPECT_FALSE(engine::AppEvents::awaitingPlayerGesture());
  BuildMatch();
  Frame(kCountdownFrame);
  EXPECT_EQ(Traced("countdown").size(), 1u);
}

}  // namespace
}  // namespace game
