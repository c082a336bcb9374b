/*
 * Raises match events by hand and reads the trace to see which sounds and vibrations come out. An
 * event goes in through the level manager's hub, the feedback and the sound manager answer it, and
 * the traced entries are compared with a table row or a short list of clips. The trace adds up
 * until it is cleared, so tests clear it after setting up and count from there.
 */
#include "presentation/match_feedback.h"

#include <optional>
#include <string>
#include <vector>

#include "match/level_manager.h"
#include "platform/haptics/haptics.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/button.h"
#include "presentation/sound_fixture.h"

namespace game {
namespace {

// A match hub, the sound manager and the feedback, nothing else: the rules' side is the
// events raised by hand.
class MatchFeedbackTest : public SoundTest {
 protected:
  // The frame lets the new objects start before an event is raised; clearing the trace after it
  // leaves only what the test itself causes.
  void SetUp() override {
    SoundTest::SetUp();
    world().CreateObject("LevelManager").AddComponent<LevelManager>();
    MakeManager();
    feedback_ = world().CreateObject("MatchFeedback").AddComponent<MatchFeedback>();
    Frame();
    ClearTrace();
  }
  // Team 0 is the player's, so a call without a team raises the player's own moment. Events that
  // carry a value or no team go to the hub directly.
  static void Raise(MatchEventKind kind, int team = 0) { LevelManager::Find()->Events().Raise({kind, team}); }

  // Kept so that tests can read the intervals they have to wait out.
  MatchFeedback* feedback_ = nullptr;
};

struct FeedbackCase {
  const char* name;
  MatchEventKind kind;
  const char* clip;     // null: no sound of its own
  bool firmTap;         // a medium vibration
};

class MatchFeedbackKindTest : public MatchFeedbackTest, public ::testing::WithParamInterface<FeedbackCase> {};

TEST_P(MatchFeedbackKindTest, ThePlayersMomentPlaysItsClipAndTapsWhereAThumbShouldFeelIt) {
  const FeedbackCase& c = GetParam();
  Raise(c.kind);
  if (c.clip) {
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{c.clip});
  } else {
    EXPECT_TRUE(PlayedClips().empty());
  }
  // The exact count catches a doubled tap as well as a missing one.
  EXPECT_EQ(Traced("haptic", "type", "medium").size(), c.firmTap ? 1u : 0u);
  EXPECT_TRUE(Traced("haptic", "type", "light").empty());
}

TEST_P(MatchFeedbackKindTest, ARivalsMomentIsNeitherHeardNorFelt) {
  Raise(GetParam().kind, 2);
  EXPECT_TRUE(Traced("sound").empty());
  EXPECT_TRUE(Traced("haptic").empty());
}

TEST_P(MatchFeedbackKindTest, TheSwitchesSilenceItAndDropTheTap) {
  // Both switches go off after the first frame has run, so they have to work on a manager that has
  // already started.
  engine::StoredSettings::SetInt(SoundManager::kSoundKey, 0);
  engine::Haptics::SetEnabled(false);
  Raise(GetParam().kind);
  EXPECT_TRUE(Traced("sound").empty());
  // A vibration that is switched off may still be traced, but then it must be marked as dropped.
  // Kinds without a tap leave nothing to loop over.
  for (const auto& haptic : Traced("haptic")) EXPECT_TRUE(haptic.value("dropped", false));
}

// Each row runs through all three tests above. Its name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, MatchFeedbackKindTest,
    ::testing::Values(FeedbackCase{"BlockerCrushed", MatchEventKind::BlockerCrushed, "kill", false},
                      FeedbackCase{"PusherJoined", MatchEventKind::PusherJoined, "pusherJoin", false},
                      FeedbackCase{"ThrownUp", MatchEventKind::ThrownUp, "throwUp", false},
                      FeedbackCase{"ClimbStarted", MatchEventKind::ClimbStarted, "climbStart", false},
                      FeedbackCase{"ClimbTopReached", MatchEventKind::ClimbTopReached, "climbTop", true},
                      FeedbackCase{"ClimbBackAtFoot", MatchEventKind::ClimbBackAtFoot, "climbBack", false},
                      FeedbackCase{"FloorReached", MatchEventKind::FloorReached, "arrive", true},
                      FeedbackCase{"BridgeOpened", MatchEventKind::BridgeOpened, "openGate", true}),
    [](const ::testing::TestParamInfo<FeedbackCase>& info) { return std::string(info.param.name); });

// The rules raise what happened and the sound manager plays it: its clip for the player's
// moments and for those of no team, nothing for a rival's.
struct RuleSoundCase {
  const char* name;
  MatchEventKind kind;
  int team;
  // Sent with the event and expected back as the pitch; 0 leaves the pitch unchecked.
  float value;
  const char* clip;  // null: not heard
};

class RuleSoundTest : public MatchFeedbackTest, public ::testing::WithParamInterface<RuleSoundCase> {};

TEST_P(RuleSoundTest, TheSoundManagerPlaysWhatTheRulesRaise) {
  const RuleSoundCase& c = GetParam();
  LevelManager::Find()->Events().Raise({c.kind, c.team, c.value});
  const auto played = Traced("sound");
  if (!c.clip) {
    EXPECT_TRUE(played.empty());
    return;
  }
  // Stops the test here when nothing was played, before the first entry is read.
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].value("clip", ""), c.clip);
  if (c.value != 0) {
    EXPECT_FLOAT_EQ(played[0].value("pitch", 0.0f), c.value);
  }
}

// MatchLost names team 2 and is still heard: the silence for rivals holds for moments such as
// DrumRolling or FollowerJoined, not for the end of the match.
INSTANTIATE_TEST_SUITE_P(
    Moments, RuleSoundTest,
    ::testing::Values(RuleSoundCase{"DrumRolling", MatchEventKind::DrumRolling, 0, 0, "roll"},
                      RuleSoundCase{"RivalsDrumRolling", MatchEventKind::DrumRolling, 1, 0, nullptr},
                      RuleSoundCase{"HumanStackedAtItsPitch", MatchEventKind::HumanStacked, 0, 1.25f, "pop"},
                      RuleSoundCase{"RivalsHumanStacked", MatchEventKind::HumanStacked, 3, 1.25f, nullptr},
                      RuleSoundCase{"FollowerJoined", MatchEventKind::FollowerJoined, 0, 0, "collect"},
                      RuleSoundCase{"RivalsFollowerJoined", MatchEventKind::FollowerJoined, 2, 0, nullptr},
                      RuleSoundCase{"FreeHumansSpawned", MatchEventKind::FreeHumansSpawned, kNoTeamOfEvent, 0, "generate"},
                      RuleSoundCase{"LeaderRunning", MatchEventKind::LeaderRunning, 0, 0, "run"},
                      RuleSoundCase{"CountdownTick", MatchEventKind::CountdownTick, kNoTeamOfEvent, 0, "beep"},
                      RuleSoundCase{"CountdownGo", MatchEventKind::CountdownGo, kNoTeamOfEvent, 0, "go"},
                      RuleSoundCase{"MatchWon", MatchEventKind::MatchWon, 0, 0, "winMusic"},
                      RuleSoundCase{"MatchLost", MatchEventKind::MatchLost, 2, 0, "loseMusic"}),
    [](const ::testing::TestParamInfo<RuleSoundCase>& info) { return std::string(info.param.name); });

TEST_F(MatchFeedbackTest, ASecondSoundManagerDoesNotPlayTheRulesMomentsAgain) {
  MakeManager("SecondSoundManager");
  // Gives the second manager its first frame, so that it has had its chance to listen before the
  // event is raised.
  Frame();
  ClearTrace();
  Raise(MatchEventKind::FollowerJoined);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"collect"});
}

// Built on the plain sound fixture because the other one already makes a level manager. Here the
// sound manager runs a frame with no match to listen to, and must have found the hub by the end of
// the next.
TEST_F(SoundTest, ASoundManagerMadeBeforeTheMatchHearsItFromItsFirstFrame) {
  MakeManager();
  Frame();
  world().CreateObject("LevelManager").AddComponent<LevelManager>();
  Frame();
  ClearTrace();
  LevelManager::Find()->Events().Raise({MatchEventKind::CountdownGo, kNoTeamOfEvent});
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"go"});
}

// A crowd of pushers or thrown humans arrives a few frames apart: one sound per interval.
TEST_F(MatchFeedbackTest, StreamingMomentsSoundAtMostOncePerRepeatInterval) {
  for (MatchEventKind kind : {MatchEventKind::PusherJoined, MatchEventKind::ThrownUp}) {
    // The second kind is raised right after the first one's last sound, with no wait between, and
    // must still be heard: the interval runs for each kind separately.
    ClearTrace();
    Raise(kind);
    Frame();
    Raise(kind);
    EXPECT_EQ(Traced("sound").size(), 1u);
    // Counts 60 frames to a second. The extra frame makes up for the fraction the cast cuts off:
    // 0.33 s gives 19 + 1 = 20 frames.
    Frames(static_cast<int>(feedback_->repeatSeconds * 60) + 1);
    Raise(kind);
    EXPECT_EQ(Traced("sound").size(), 2u);
  }
}

TEST_F(MatchFeedbackTest, PressingOnAClosedDrumThudsOnTheFirstBumpThenAtMostOnceABumpInterval) {
  engine::Event& bumped = LevelManager::Find()->StressEvent();
  bumped.Invoke();
  // Ten frames are a sixth of a second; bumpSeconds has to be longer than that for the second bump
  // to stay silent.
  Frames(10);
  bumped.Invoke();
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"bump"});
  Frames(static_cast<int>(feedback_->bumpSeconds * 60) + 1);
  bumped.Invoke();
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"bump", "bump"}));
}

// Buttons are found before the manager's first frame, the hidden panels' ones too.
TEST_F(SoundTest, EveryButtonOfTheSceneClicksWhenTappedHiddenOnesIncluded) {
  engine::GameObject& panel = world().CreateObject("Panel");
  auto* shown = world().CreateObject("SearchButton").AddComponent<engine::Button>();
  auto* hidden = world().CreateObject("RetryButton").AddComponent<engine::Button>();
  hidden->transform().SetParent(&panel.transform(), false);
  // Hidden before the manager is made, so a search through active objects alone would miss its
  // button.
  panel.SetActive(false);
  MakeManager();
  Frame();
  shown->Click();
  panel.SetActive(true);
  hidden->Click();
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"tap", "tap"}));

  // The trace is not cleared, so the count staying at 2 shows that the third tap made no sound.
  engine::StoredSettings::SetInt(SoundManager::kSoundKey, 0);
  shown->Click();
  EXPECT_EQ(PlayedClips().size(), 2u);
}

}  // namespace
}  // namespace game
