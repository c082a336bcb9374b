/*
 * Checks the sound manager through its public calls, the state of its two sources and the sound
 * trace, which records clips as they start. Short effects play on objects of their own at the
 * camera. Pops and end music share audioSource, where pops wait their turn in a queue and music
 * cuts in, while the running loop and the background music use the background source. The stored
 * switch decides whether a call is heard, and SetSound also stops what plays and resumes what may
 * come back. MakeManager supplies clips of known length, so a test can run enough frames to reach
 * a sound's end.
 */
#include "presentation/sound_manager.h"

#include <functional>
#include <string>
#include <vector>

#include "match/game_manager.h"
#include "match/level_manager.h"
#include "platform/render/camera.h"
#include "platform/services/prefs/stored_settings.h"
#include "presentation/sound_fixture.h"

namespace game {
namespace {

using engine::StoredSettings;

constexpr float kTolerance = 1e-5f;

// A manager call with the clip and volume it should use. The clip need not share the call's name:
// Push plays roll.
struct OneShotCase {
  const char* name;
  std::function<void(SoundManager&)> call;
  const char* clip;
  float volume;
};

class SoundOneShotTest : public SoundTest, public ::testing::WithParamInterface<OneShotCase> {};

// The camera has to be in place before the frame, since the manager takes its position then. The
// effect appears as a separate object with its own source, which is why both manager sources must
// stay idle, and the object must be gone once the clip has ended.
TEST_P(SoundOneShotTest, PlaysOnceAtTheCameraWithItsVolumeAndLeavesTheSourcesAlone) {
  SoundManager& manager = MakeManager();
  engine::GameObject& cameraObject = world().CreateObject("Main Camera");
  cameraObject.AddComponent<engine::Camera>();
  cameraObject.transform().SetPosition({1, 7, -9});
  Frame();  // the manager records where the camera is

  GetParam().call(manager);

  const auto sounds = Traced("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["clip"], GetParam().clip);
  EXPECT_NEAR(sounds[0]["volume"].get<float>(), GetParam().volume, kTolerance);
  EXPECT_EQ(sounds[0]["source"], "One shot audio");
  engine::GameObject* shot = world().Find("One shot audio");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->transform().position(), (engine::Vector3{1, 7, -9}));
  EXPECT_FALSE(manager.audioSource->isPlaying());
  EXPECT_FALSE(manager.background->isPlaying());

  Frames(60);  // every clip here is shorter than a second
  EXPECT_EQ(world().Find("One shot audio"), nullptr);
}

// Tries two refusals in a row: the switch off with the clips present, then the switch on with the
// clips gone. The trace is read once at the end, so it has to stay empty through both.
TEST_P(SoundOneShotTest, IsSilentWhileSoundIsOffOrTheClipIsMissing) {
  SoundManager& manager = MakeManager();
  StoredSettings::SetInt(SoundManager::kSoundKey, 0);
  GetParam().call(manager);
  StoredSettings::SetInt(SoundManager::kSoundKey, 1);
  for (SoundManager::Clip* clip : {&manager.collect, &manager.generate, &manager.beep, &manager.go, &manager.roll,
                                   &manager.openGate, &manager.kill})
    clip->reset();
  GetParam().call(manager);
  EXPECT_TRUE(Traced("sound").empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryEffect, SoundOneShotTest,
    ::testing::Values(OneShotCase{"Collect", [](SoundManager& m) { m.Collect(); }, "collect", 1.0f},
                      OneShotCase{"Generate", [](SoundManager& m) { m.Generate(); }, "generate", 0.1f},
                      OneShotCase{"Beep", [](SoundManager& m) { m.Beep(); }, "beep", 0.1f},
                      OneShotCase{"Go", [](SoundManager& m) { m.Go(); }, "go", 0.1f},
                      OneShotCase{"Push", [](SoundManager& m) { m.Push(); }, "roll", 0.3f},
                      OneShotCase{"OpenGate", [](SoundManager& m) { m.OpenGate(); }, "openGate", 0.7f},
                      OneShotCase{"Kill", [](SoundManager& m) { m.Kill(); }, "kill", 0.05f}),
    [](const ::testing::TestParamInfo<OneShotCase>& info) { return std::string(info.param.name); });

// No frame passes between the calls, so the second collect starts while the first still plays, and
// neither replaces the other.
TEST_F(SoundTest, OneShotsOverlapFreely) {
  SoundManager& manager = MakeManager();
  manager.Collect();
  manager.Collect();
  manager.Beep();
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"collect", "collect", "beep"}));
}

// Before anything is stored the switch counts as on. Once there is a value, 1 means on, while 2
// and -1 are off just like 0, so the test for on is not a test for non-zero.
TEST_F(SoundTest, SwitchIsOnWhenMissingOrOneAndOffForAnythingElse) {
  EXPECT_TRUE(SoundManager::IsSoundOn());
  for (const auto& [stored, on] : std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}, {-1, false}}) {
    StoredSettings::SetInt(SoundManager::kSoundKey, stored);
    EXPECT_EQ(SoundManager::IsSoundOn(), on) << stored;
  }
}

// The running loop is refused while sound is off, while the end music plays and without
// its clip; anything else on the effects source leaves it alone.
TEST_F(SoundTest, RunStartsTheLoopOnTheBackgroundSource) {
  SoundManager& manager = MakeManager();
  manager.Run();
  ASSERT_TRUE(manager.background->isPlaying());
  EXPECT_TRUE(manager.background->loop);
  EXPECT_NEAR(manager.background->volume(), SoundManager::kRunVolume, kTolerance);
  EXPECT_NEAR(manager.background->pitch(), 1.0f, kTolerance);
  EXPECT_EQ(manager.background->clip, manager.run);
  EXPECT_FALSE(manager.audioSource->isPlaying());

  manager.StopRunning();
  EXPECT_FALSE(manager.background->isPlaying());
}

struct RefusedRunCase {
  const char* name;
  std::function<void(SoundManager&)> arrange;
};

class SoundRefusedRunTest : public SoundTest, public ::testing::WithParamInterface<RefusedRunCase> {};

TEST_P(SoundRefusedRunTest, RunIsRefusedWhileSoundIsOffTheEndMusicPlaysOrTheClipIsMissing) {
  SoundManager& manager = MakeManager();
  GetParam().arrange(manager);
  ClearTrace();
  manager.Run();
  EXPECT_FALSE(manager.background->isPlaying());
  EXPECT_TRUE(Traced("sound", "clip", "run").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SoundRefusedRunTest,
    ::testing::Values(
        RefusedRunCase{"SoundOff", [](SoundManager&) { StoredSettings::SetInt(SoundManager::kSoundKey, 0); }},
        RefusedRunCase{"WinMusicPlaying", [](SoundManager& m) { m.PlayWinMusic(); }},
        RefusedRunCase{"LoseMusicPlaying", [](SoundManager& m) { m.PlayLoseMusic(); }},
        RefusedRunCase{"NoClip", [](SoundManager& m) { m.run.reset(); }}),
    [](const ::testing::TestParamInfo<RefusedRunCase>& info) { return std::string(info.param.name); });

// The player's leader setting off while its crowd stacks (a pop on the effects source)
// used to run silent.
TEST_F(SoundTest, RunStartsTheLoopWhileAPopPlays) {
  SoundManager& manager = MakeManager();
  manager.Pop(1.0f);
  // Guards the setup: had the pop not been playing, Run would succeed without the overlap being
  // tried.
  ASSERT_TRUE(manager.audioSource->isPlaying());
  manager.Run();
  EXPECT_TRUE(manager.background->isPlaying());
  EXPECT_EQ(Traced("sound", "clip", "run").size(), 1u);
}

// Says whether StopRunning is called while sound is off, and whether the loop should be back after
// switching on.
struct RunAfterSwitchCase {
  const char* name;
  bool stoppedBeforeSwitch;
  bool loopAfter;
};

class SoundRunAfterSwitchTest : public SoundTest, public ::testing::WithParamInterface<RunAfterSwitchCase> {};

// Switching sound off silences the running loop; switching it back on brings it back only
// while the player's leader still runs.
TEST_P(SoundRunAfterSwitchTest, SwitchingBackOnResumesTheLoopOnlyWhileTheLeaderRuns) {
  SoundManager& manager = MakeManager();
  manager.Run();
  manager.SetSound(false);
  EXPECT_FALSE(manager.background->isPlaying());
  // The loop is already silent at this point, so StopRunning has to drop the memory that the
  // leader runs and not merely stop the source.
  if (GetParam().stoppedBeforeSwitch) manager.StopRunning();
  manager.SetSound(true);
  EXPECT_EQ(manager.background->isPlaying(), GetParam().loopAfter);
  if (GetParam().loopAfter) {
    EXPECT_TRUE(manager.background->loop);
  }
}

INSTANTIATE_TEST_SUITE_P(Switches, SoundRunAfterSwitchTest,
                         ::testing::Values(RunAfterSwitchCase{"StillRunning", false, true},
                                           RunAfterSwitchCase{"StoppedMeanwhile", true, false}),
                         [](const ::testing::TestParamInfo<RunAfterSwitchCase>& info) {
                           return std::string(info.param.name);
                         });

// Switching off and on brings a running loop back, as the StillRunning case shows. Here the end
// music comes in between and must clear that memory, so the same switching leaves background
// silent even though the music is over by then.
TEST_F(SoundTest, TheEndMusicEndsTheRunningLoopForGood) {
  SoundManager& manager = MakeManager();
  manager.Run();
  manager.PlayWinMusic();
  Frames(4 * 60);  // the music is over
  manager.SetSound(false);
  manager.SetSound(true);
  EXPECT_FALSE(manager.background->isPlaying());
}

// Run does not skip a loop that already plays: after ten frames the second call adds another start
// to the trace and sets the play position back to 0.
TEST_F(SoundTest, RunWhileTheLoopPlaysStartsItAgain) {
  SoundManager& manager = MakeManager();
  manager.Run();
  Frames(10);
  manager.Run();
  EXPECT_EQ(Traced("sound", "clip", "run").size(), 2u);
  EXPECT_NEAR(manager.background->time(), 0.0f, kTolerance);
}

struct MusicCase {
  const char* name;
  std::function<void(SoundManager&)> play;
  const char* clip;
};

class SoundMusicTest : public SoundTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(SoundMusicTest, MusicInterruptsBothSourcesAndStartsAtItsVolume) {
  SoundManager& manager = MakeManager();
  manager.Run();
  // Whatever loops on the effects source until something stops it.
  manager.audioSource->clip = manager.pop;
  // Leaves the source in loop mode, so the later check that loop is false shows that the music
  // call clears it.
  manager.audioSource->loop = true;
  manager.audioSource->Play();
  ASSERT_TRUE(manager.background->isPlaying());

  GetParam().play(manager);
  EXPECT_FALSE(manager.background->isPlaying());
  ASSERT_TRUE(manager.audioSource->isPlaying());
  EXPECT_EQ(manager.audioSource->clip->name(), GetParam().clip);
  EXPECT_FALSE(manager.audioSource->loop);
  EXPECT_NEAR(manager.audioSource->volume(), SoundManager::kMusicVolume, kTolerance);
  EXPECT_NEAR(manager.audioSource->pitch(), 1.0f, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMusicCall, SoundMusicTest,
    ::testing::Values(MusicCase{"PlayWinMusic", [](SoundManager& m) { m.PlayWinMusic(); }, "winMusic"},
                      MusicCase{"PlayLoseMusic", [](SoundManager& m) { m.PlayLoseMusic(); }, "loseMusic"},
                      MusicCase{"Win", [](SoundManager& m) { m.Win(); }, "winMusic"},
                      MusicCase{"Lose", [](SoundManager& m) { m.Lose(); }, "loseMusic"}),
    [](const ::testing::TestParamInfo<MusicCase>& info) { return std::string(info.param.name); });

// Music that already plays is no reason to skip the call: the second one starts it again, so the
// trace holds two starts. The outcome tests in the game scene rely on this when the hub and the
// manager both ask for it.
TEST_F(SoundTest, MusicStartedTwiceInOneFrameBeginsAgain) {
  SoundManager& manager = MakeManager();
  manager.PlayWinMusic();
  manager.Win();
  EXPECT_EQ(Traced("sound", "clip", "winMusic").size(), 2u);
  EXPECT_TRUE(manager.audioSource->isPlaying());
}

// The first pop takes audioSource at once and the other four wait. The pitch has to be applied
// when a pop's turn comes; applied at the call, the last one, 1.3, would reach the pop already
// playing. All five together last about 0.46 s.
TEST_F(SoundTest, FivePopsInOneFramePlayOneAfterAnotherEachOnceAtItsOwnPitch) {
  SoundManager& manager = MakeManager();
  const std::vector<float> pitches{0.9f, 1.0f, 1.1f, 1.2f, 1.3f};
  for (float pitch : pitches) manager.Pop(pitch);

  Frames(120);
  const auto pops = Traced("sound", "clip", "pop");
  ASSERT_EQ(pops.size(), pitches.size());
  for (size_t i = 0; i < pops.size(); ++i) {
    EXPECT_NEAR(pops[i]["pitch"].get<float>(), pitches[i], kTolerance) << i;
    EXPECT_NEAR(pops[i]["volume"].get<float>(), SoundManager::kPopVolume, kTolerance);
    EXPECT_FALSE(pops[i]["loop"].get<bool>());
  }
  // Each starts only once the one before has ended: 0.1 s of clip at its pitch.
  for (size_t i = 1; i < pops.size(); ++i) {
    // Pitch changes how long a clip lasts: 0.1 s at pitch 0.9 takes about 0.111 s, and at 1.2
    // about 0.083 s. The next start falls on a frame, so it may come later than this end but not
    // earlier.
    const double previousEnds = pops[i - 1]["t"].get<double>() + 0.1 / pitches[i - 1];
    EXPECT_GE(pops[i]["t"].get<double>() + kTolerance, previousEnds) << i;
  }
  EXPECT_TRUE(manager.bridge.empty());
}

// The queue lists the pitches still waiting: a pop that has had its turn leaves it, not the lowest.
TEST_F(SoundTest, APopThatPlayedLeavesTheQueueAndTheWaitingOnesStay) {
  SoundManager& manager = MakeManager();
  manager.Pop(1.3f);
  manager.Pop(0.9f);
  manager.Pop(1.1f);
  // The pop at 1.3 started at once and has left the queue, while 0.9 and 1.1 remain in call order.
  // Had the lowest been removed instead, 1.1 and 1.3 would be listed.
  EXPECT_EQ(manager.bridge, (std::vector<float>{0.9f, 1.1f}));
  Frames(120);
  EXPECT_TRUE(manager.bridge.empty());
}

// The frame lets the first pop get under way before the others arrive. Those play in the order
// they were asked for, 1.2 before 0.8, and not sorted by pitch.
TEST_F(SoundTest, PopsInARowDoNotPlayTwiceNorCutEachOther) {
  SoundManager& manager = MakeManager();
  manager.Pop(1.0f);
  Frame();
  manager.Pop(1.2f);
  manager.Pop(0.8f);
  Frames(120);
  const auto pops = Traced("sound", "clip", "pop");
  ASSERT_EQ(pops.size(), 3u);
  EXPECT_NEAR(pops[1]["pitch"].get<float>(), 1.2f, kTolerance);
  EXPECT_NEAR(pops[2]["pitch"].get<float>(), 0.8f, kTolerance);
}

// Switching off and on while pops play used to bring the pop back as an endless loop at
// the music's volume, after which no pop and no running loop played again.
TEST_F(SoundTest, SwitchingOffAndOnDuringPopsResumesNothingAndLaterPopsPlay) {
  SoundManager& manager = MakeManager();
  manager.Pop(1.0f);
  manager.SetSound(false);
  manager.SetSound(true);
  EXPECT_FALSE(manager.audioSource->isPlaying());
  EXPECT_EQ(manager.lastClip, nullptr);
  manager.Pop(1.1f);
  manager.Run();
  Frames(60);
  const auto pops = Traced("sound", "clip", "pop");
  // One start came before the switching and one after it, so a count of two means that nothing was
  // resumed in between.
  ASSERT_EQ(pops.size(), 2u);
  for (const auto& pop : pops) {
    EXPECT_FALSE(pop["loop"].get<bool>());
    EXPECT_NEAR(pop["volume"].get<float>(), SoundManager::kPopVolume, kTolerance);
  }
  EXPECT_TRUE(manager.background->isPlaying());
}

TEST_F(SoundTest, PopsAreDroppedWhileSoundIsOffOrTheClipIsMissing) {
  SoundManager& manager = MakeManager();
  StoredSettings::SetInt(SoundManager::kSoundKey, 0);
  manager.Pop(1.0f);
  EXPECT_TRUE(manager.bridge.empty()) << "a dropped pop waits for nothing";
  StoredSettings::SetInt(SoundManager::kSoundKey, 1);
  // With the switch back on, the missing clip is the one reason left to drop the pop. The frames
  // that follow would bring out a pop that had been queued all the same.
  manager.pop.reset();
  manager.Pop(1.1f);
  Frames(30);
  EXPECT_TRUE(Traced("sound").empty());
  EXPECT_TRUE(manager.bridge.empty());
}

// The pop at 1.0 starts, and 1.1 and 1.2 wait. Switching off stops the first, and the others must
// not take the source it frees, so the trace still holds a single start after 60 frames.
TEST_F(SoundTest, WaitingPopsStaySilentOnceSoundIsSwitchedOff) {
  SoundManager& manager = MakeManager();
  manager.Pop(1.0f);
  manager.Pop(1.1f);
  manager.Pop(1.2f);
  manager.SetSound(false);
  Frames(60);
  EXPECT_EQ(Traced("sound", "clip", "pop").size(), 1u);
  EXPECT_FALSE(manager.audioSource->isPlaying());
}

// The second pop is still waiting when its manager is destroyed. The frames after that would let
// it start if the wait outlived the object.
TEST_F(SoundTest, PopsEndWithTheManager) {
  SoundManager& manager = MakeManager();
  manager.Pop(1.0f);
  manager.Pop(1.1f);
  world().Destroy(manager.gameObject());
  Frames(30);
  EXPECT_EQ(Traced("sound", "clip", "pop").size(), 1u);
}

// Brings audioSource into some state before the switch and names the clip that lastClip should
// hold afterwards.
struct RememberedCase {
  const char* name;
  std::function<void(SoundManager&)> arrange;
  const char* remembered;  // null: nothing to resume
};

class SoundRememberedTest : public SoundTest, public ::testing::WithParamInterface<RememberedCase> {};

TEST_P(SoundRememberedTest, SwitchingOffStoresZeroRemembersOnlyMusicThatPlaysAndStopsBothSources) {
  SoundManager& manager = MakeManager();
  GetParam().arrange(manager);
  // Refused while end music plays, but in the other cases it starts the loop. That gives
  // background something to stop, and shows that the loop is not taken for music to remember.
  manager.Run();
  manager.SetSound(false);
  EXPECT_EQ(StoredSettings::GetInt(SoundManager::kSoundKey, -1), 0);
  const std::string remembered = manager.lastClip ? manager.lastClip->name() : "";
  EXPECT_EQ(remembered, GetParam().remembered ? GetParam().remembered : "");
  EXPECT_FALSE(manager.audioSource->isPlaying());
  EXPECT_FALSE(manager.background->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SoundRememberedTest,
    ::testing::Values(RememberedCase{"WinMusicPlaying", [](SoundManager& m) { m.PlayWinMusic(); }, "winMusic"},
                      RememberedCase{"LoseMusicPlaying", [](SoundManager& m) { m.PlayLoseMusic(); }, "loseMusic"},
                      RememberedCase{"MusicOver",
                                     [](SoundManager& m) {
                                       m.PlayWinMusic();
                                       // Cuts the music short, so what is remembered must go by
                                       // whether the source plays and not by which music was last
                                       // asked for.
                                       m.audioSource->Stop();
                                     },
                                     nullptr},
                      RememberedCase{"PopPlaying", [](SoundManager& m) { m.Pop(1.0f); }, nullptr},
                      RememberedCase{"Silent", [](SoundManager&) {}, nullptr}),
    [](const ::testing::TestParamInfo<RememberedCase>& info) { return std::string(info.param.name); });

// The trace is cleared before switching on, so its one entry is the resumed start and not the
// original one. The music must not come back looping, or it would still play after the long wait
// at the end.
TEST_F(SoundTest, SwitchingOnStoresOneAndPlaysTheRememberedMusicOnceMore) {
  SoundManager& manager = MakeManager();
  manager.PlayLoseMusic();
  manager.SetSound(false);
  ClearTrace();
  manager.SetSound(true);
  EXPECT_EQ(StoredSettings::GetInt(SoundManager::kSoundKey, -1), 1);
  ASSERT_TRUE(manager.audioSource->isPlaying());
  EXPECT_EQ(manager.audioSource->clip, manager.loseMusic);
  EXPECT_FALSE(manager.audioSource->loop);
  EXPECT_NEAR(manager.audioSource->volume(), SoundManager::kMusicVolume, kTolerance);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"loseMusic"});
  Frames(4 * 60);
  EXPECT_FALSE(manager.audioSource->isPlaying()) << "the music ends as it would have";
}

TEST_F(SoundTest, SwitchingOnWithNothingRememberedPlaysNothing) {
  SoundManager& manager = MakeManager();
  manager.SetSound(false);
  manager.SetSound(true);
  EXPECT_FALSE(manager.audioSource->isPlaying());
  EXPECT_TRUE(Traced("sound").empty());
}

TEST_F(SoundTest, BackgroundMusicLoopsOnTheSecondSourceOnlyWhileSoundIsOn) {
  SoundManager& manager = MakeManager();
  StoredSettings::SetInt(SoundManager::kSoundKey, 0);
  manager.PlayMusicOnLoop();
  EXPECT_FALSE(manager.background->isPlaying());

  StoredSettings::SetInt(SoundManager::kSoundKey, 1);
  manager.PlayMusicOnLoop();
  ASSERT_TRUE(manager.background->isPlaying());
  EXPECT_EQ(manager.background->clip, manager.backgroundMusic);
  EXPECT_TRUE(manager.background->loop);
  EXPECT_NEAR(manager.background->volume(), SoundManager::kBackgroundMusicVolume, kTolerance);
}

// The manager's own sources, the separate object made by Collect and a source on an unrelated
// object are all in the scene. Stopping just the manager's two would leave the last ones playing.
TEST_F(SoundTest, StopAllSoundsStopsEverySourceInTheScene) {
  SoundManager& manager = MakeManager();
  manager.Run();
  manager.PlayWinMusic();
  manager.Collect();
  auto* other = world().CreateObject("Radio").AddComponent<engine::AudioSource>();
  other->clip = manager.backgroundMusic;
  other->Play();
  manager.StopAllSounds();
  for (engine::AudioSource* source : world().FindObjectsOfType<engine::AudioSource>())
    EXPECT_FALSE(source->isPlaying()) << source->gameObject().name();
}

// Clears the references while the components stay on the object, then goes through the calls that
// use a source. They must do nothing, also in the frames afterwards, when a queued pop would get
// its turn.
TEST_F(SoundTest, MissingSourcesAreSkipped) {
  SoundManager& manager = MakeManager();
  manager.audioSource.Reset();
  manager.background.Reset();
  manager.Run();
  manager.StopRunning();
  manager.PlayWinMusic();
  manager.Pop(1.0f);
  manager.SetSound(false);
  manager.SetSound(true);
  manager.PlayMusicOnLoop();
  Frames(5);
  EXPECT_TRUE(Traced("sound").empty());
}

// The second manager stays enabled but is not promoted when the first is destroyed: Instance is
// then null until a new manager is made. The third is found without a frame in between, so
// registration does not wait for one.
TEST_F(SoundTest, FirstLiveManagerIsTheInstanceAndASecondOneStaysWithoutTakingOver) {
  SoundManager& first = MakeManager("First");
  SoundManager& second = MakeManager("Second");
  Frame();
  EXPECT_EQ(SoundManager::Instance(), &first);
  EXPECT_NE(world().Find("Second"), nullptr);
  EXPECT_TRUE(second.isActiveAndEnabled());

  world().Destroy(first.gameObject());
  Frame();
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  SoundManager& third = MakeManager("Third");
  EXPECT_EQ(SoundManager::Instance(), &third);
}

// An outcome in a given scene and the number of music starts it should cause: two when both the
// hub and the manager start it, one when just the hub does.
struct OutcomeMusicCase {
  const char* name;
  int scene;
  bool won;
  const char* clip;
  size_t starts;
};

class SoundOutcomeMusicTest : public SoundTest, public ::testing::WithParamInterface<OutcomeMusicCase> {};

// The match hub plays the music from its own handlers too, so in the game scene each
// outcome starts it twice; anywhere else only the hub does.
TEST_P(SoundOutcomeMusicTest, OnlyInTheGameSceneTheManagerStartsTheMusicOnTheOutcome) {
  const OutcomeMusicCase& c = GetParam();
  SetScene(c.scene, [this] {
    engine::World::LifecycleBatch batch(world());
    world().CreateObject("LevelManager").AddComponent<LevelManager>();
    MakeManager();
  });
  ASSERT_EQ(world().LoadSceneNow(c.scene), std::nullopt);
  Frame();
  ClearTrace();
  if (c.won)
    LevelManager::Instance().WinGame();
  else
    LevelManager::Instance().LoseGame();
  // The second start takes over the same source, so isPlaying would look alike for one start or
  // two; the count has to come from the trace, which was cleared just before the outcome.
  EXPECT_EQ(Traced("sound", "clip", c.clip).size(), c.starts);
  EXPECT_TRUE(SoundManager::Instance()->audioSource->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SoundOutcomeMusicTest,
    ::testing::Values(OutcomeMusicCase{"GameSceneWon", GameManager::kGameScene, true, "winMusic", 2},
                      OutcomeMusicCase{"GameSceneLost", GameManager::kGameScene, false, "loseMusic", 2},
                      OutcomeMusicCase{"FindingPlayersWon", GameManager::kFindingPlayersScene, true, "winMusic", 1},
                      OutcomeMusicCase{"FindingPlayersLost", GameManager::kFindingPlayersScene, false, "loseMusic", 1}),
    [](const ::testing::TestParamInfo<OutcomeMusicCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
