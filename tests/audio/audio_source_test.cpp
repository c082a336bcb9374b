/*
 * Checks AudioSource from both sides: the state the source reports (isPlaying, time) and what
 * reaches the audio device and the trace. SetUp installs a RecordingDevice that writes into the
 * fixture's vectors, captures trace events and adds one source to a "Speaker" object; tests then
 * step frames with Wait and look at the result. The device, time scale, trace capture and audio
 * pause are global engine state, so what a test changes has to be put back before the next one
 * runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/json/json.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

namespace {

using engine::AudioSource;

// Wait turns seconds into the nearest whole number of these frames, so 0.1 s is 6 frames and 0.9 s
// is 54.
constexpr double kFrame = 1.0 / 60;
constexpr int kSampleRate = 8000;

// A clip of exactly `seconds`, made of silence: timing does not depend on the content.
std::shared_ptr<const engine::AudioClip> ClipOf(const std::string& name, double seconds) {
  return std::make_shared<const engine::AudioClip>(name, kSampleRate,
                                                   std::vector<float>(static_cast<size_t>(seconds * kSampleRate)));
}

// Remembers what each device call asked for, so tests see what reaches the speakers.
class RecordingDevice final : public engine::AudioDevice {
 public:
  // Holds the settings given to Start; Change is not recorded, so volume and pitch here stay at
  // their starting values.
  struct Voice {
    std::string clip;
    bool loop;
    float volume, pitch;
    bool stopped = false;
  };
  // Points to the caller's vector, which must outlive the device; the records stay readable after
  // the device is replaced.
  std::vector<Voice>* voices;
  explicit RecordingDevice(std::vector<Voice>* out) : voices(out) {}
  std::string_view name() const override { return "recording"; }
  engine::VoiceId Start(const std::shared_ptr<const engine::AudioClip>& clip, bool loop, float volume, float pitch) override {
    voices->push_back({clip->name(), loop, volume, pitch});
    // Ids are positions counted from 1, so the first voice is 1 and Stop finds it at index 0.
    return voices->size();
  }
  void Change(engine::VoiceId, bool, float, float) override {}
  void Stop(engine::VoiceId id) override { (*voices)[id - 1].stopped = true; }
  // Needs pauses to be set before the device is handed to the engine, which tells a new device at
  // once when sound is paused.
  void SetPaused(bool paused) override { pauses->push_back(paused); }
  std::vector<bool>* pauses = nullptr;
};

class AudioSourceTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto device = std::make_unique<RecordingDevice>(&voices_);
    device->pauses = &pauses_;
    engine::UseAudioDevice(std::move(device));
    // Drops whatever installing the device reported, so tests can compare the exact list of later
    // pause calls.
    pauses_.clear();
    engine::Trace::CaptureForTests(&trace_);
    source_ = world().CreateObject("Speaker").AddComponent<AudioSource>();
  }
  void TearDown() override {
    engine::Trace::CaptureForTests(nullptr);
    engine::Time::SetTimeScale(1);
    WorldTest::TearDown();
    // Replaces the recording device while voices_ and pauses_ still exist, as it holds pointers to
    // both.
    engine::UseAudioDevice(std::make_unique<engine::SilentAudioDevice>("headless"));
  }
  // Frames until `seconds` of real time have passed.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
  std::vector<engine::Json> SoundEvents(const std::string& kind = "sound") const {
    std::vector<engine::Json> sounds;
    for (const auto& e : trace_)
      if (e.value("kind", "") == kind) sounds.push_back(e);
    return sounds;
  }

  std::vector<RecordingDevice::Voice> voices_;
  std::vector<bool> pauses_;
  std::vector<engine::Json> trace_;
  AudioSource* source_ = nullptr;
};

// The expected end, clipSeconds / pitch, lies between stillPlayingAt and endedBy: 1 s at pitch 2
// ends at 0.5 s, between 0.45 and 0.55. timeScale takes no part in it.
struct TimingCase {
  const char* name;
  double clipSeconds;
  float pitch;
  float timeScale;
  double stillPlayingAt;  // real seconds after Play
  double endedBy;
};

// Sounds run on real time: the game's time scale neither stretches nor freezes them.
const TimingCase kTimingCases[] = {
    {"NormalPitch", 1.0, 1, 1, 0.9, 1.05},
    {"DoublePitchEndsAtHalf", 1.0, 2, 1, 0.45, 0.55},
    {"HalfPitchLastsTwice", 0.5, 0.5f, 1, 0.9, 1.05},
    {"SlowMotionDoesNotStretch", 1.0, 1, 0.25f, 0.9, 1.05},
    {"PausedGameStillEndsSounds", 0.5, 1, 0, 0.4, 0.55},
};

class AudioPlayTiming : public AudioSourceTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(AudioPlayTiming, PlaysForTheClipLengthAtItsPitch) {
  const TimingCase& c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  source_->clip = ClipOf("tone", c.clipSeconds);
  source_->SetPitch(c.pitch);
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());
  Wait(c.stillPlayingAt);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_GT(source_->time(), 0);
  // endedBy counts from Play, so only the rest is waited: 0.9 s, then 0.15 s more.
  Wait(c.endedBy - c.stillPlayingAt);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(source_->time(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioPlayTiming, testing::ValuesIn(kTimingCases),
                         [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsItsTime) {
  source_->clip = ClipOf("loop", 0.5);
  source_->loop = true;
  source_->Play();
  Wait(1.25);
  EXPECT_TRUE(source_->isPlaying());
  // 1.25 s is two full rounds of 0.5 s and 0.25 s into the third; the tolerance is a little more
  // than one frame.
  EXPECT_NEAR(source_->time(), 0.25, 0.02);
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_TRUE(voices_.back().stopped);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
  source_->clip = ClipOf("tone", 1.0);
  source_->Play();
  Wait(0.8);
  source_->Play();
  // 1.3 s after the first Play a 1 s clip would be over, so still playing proves the restart,
  // which stops the old voice and starts a second.
  Wait(0.5);
  EXPECT_TRUE(source_->isPlaying()) << "the second start begins the clip again";
  ASSERT_EQ(voices_.size(), 2u);
  EXPECT_TRUE(voices_[0].stopped);
  EXPECT_FALSE(voices_[1].stopped);
}

TEST_F(AudioSourceTest, PitchChangeMidwayKeepsThePosition) {
  source_->clip = ClipOf("tone", 1.0);
  source_->Play();
  Wait(0.5);
  // Half the clip is left, which takes 0.25 s at pitch 2: after 0.2 s the position is 0.9, and the
  // next 0.1 s goes past the end.
  source_->SetPitch(2);
  Wait(0.2);
  EXPECT_TRUE(source_->isPlaying());
  Wait(0.1);
  EXPECT_FALSE(source_->isPlaying()) << "0.5 s at pitch 1 and 0.25 s at pitch 2 end the clip";
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
  source_->Play();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_TRUE(voices_.empty());
  EXPECT_TRUE(SoundEvents().empty());
}

TEST_F(AudioSourceTest, EveryPlayIsATraceEventWithClipVolumeAndPitch) {
  source_->clip = ClipOf("pop", 0.1);
  source_->SetVolume(0.35f);
  source_->SetPitch(1.2f);
  source_->Play();
  AudioSource::PlayClipAtPoint(ClipOf("beep", 0.1), {1, 2, 3}, 0.1f);
  const auto sounds = SoundEvents();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["clip"], "pop");
  EXPECT_NEAR(sounds[0]["volume"].get<double>(), 0.35, 1e-6);
  EXPECT_NEAR(sounds[0]["pitch"].get<double>(), 1.2, 1e-6);
  EXPECT_EQ(sounds[1]["clip"], "beep");
  EXPECT_NEAR(sounds[1]["volume"].get<double>(), 0.1, 1e-6);
  EXPECT_NEAR(sounds[1]["pitch"].get<double>(), 1.0, 1e-6);
}

TEST_F(AudioSourceTest, VolumeAndPitchAreKeptInRange) {
  // The same number is set as volume and as pitch: 5 gives volume 1 and pitch 3, -1 gives 0 and
  // 0.01.
  const struct { float set, volume, pitch; } cases[] = {{-1, 0, 0.01f}, {0.5f, 0.5f, 0.5f}, {5, 1, 3}};
  for (const auto& c : cases) {
    source_->SetVolume(c.set);
    source_->SetPitch(c.set);
    EXPECT_FLOAT_EQ(source_->volume(), c.volume);
    EXPECT_FLOAT_EQ(source_->pitch(), c.pitch);
  }
}

TEST_F(AudioSourceTest, SwitchingTheObjectOffStopsIt) {
  source_->clip = ClipOf("tone", 1.0);
  source_->loop = true;
  source_->Play();
  source_->gameObject().SetActive(false);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_TRUE(voices_.back().stopped);
}

TEST_F(AudioSourceTest, OneShotAtAPointLivesAsLongAsItsClip) {
  AudioSource::PlayClipAtPoint(ClipOf("collect", 0.5), {4, 5, 6}, 0.7f);
  engine::GameObject* holder = world().Find("One shot audio");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->transform().position(), (engine::Vector3{4, 5, 6}));
  auto* shot = holder->GetComponent<AudioSource>();
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(shot->isPlaying());
  EXPECT_FLOAT_EQ(voices_.back().volume, 0.7f);
  Wait(0.4);
  EXPECT_NE(world().Find("One shot audio"), nullptr);
  Wait(0.2);
  EXPECT_EQ(world().Find("One shot audio"), nullptr);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndIgnoreOtherSources) {
  source_->clip = ClipOf("music", 2.0);
  source_->Play();
  // Each one-shot brings its own source, which with the music makes four; after 0.5 s the 0.3 s
  // pops are gone and the 2 s music plays on.
  for (int i = 0; i < 3; ++i) AudioSource::PlayClipAtPoint(ClipOf("pop", 0.3), {}, 1);
  EXPECT_EQ(world().FindObjectsOfType<AudioSource>().size(), 4u) << "every source in the scene is found";
  EXPECT_TRUE(source_->isPlaying());
  Wait(0.5);
  EXPECT_EQ(world().FindObjectsOfType<AudioSource>().size(), 1u);
  EXPECT_TRUE(source_->isPlaying());
}

TEST_F(AudioSourceTest, OneShotInSlowMotionStillGoesAwayWhenItsClipEnds) {
  // 0.6 s of real time is 0.3 s of game time here, so a holder removed on game time would still be
  // there.
  engine::Time::SetTimeScale(0.5f);
  AudioSource::PlayClipAtPoint(ClipOf("pop", 0.5), {}, 1);
  Wait(0.6);
  EXPECT_EQ(world().Find("One shot audio"), nullptr);
}

TEST_F(AudioSourceTest, StoppingAPlayingSourceIsATraceEventAndStoppingASilentOneIsNot) {
  source_->clip = ClipOf("run", 0.5);
  source_->loop = true;
  source_->Stop();
  EXPECT_TRUE(SoundEvents("sound_stop").empty());
  source_->Play();
  source_->Stop();
  const auto stops = SoundEvents("sound_stop");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0]["clip"], "run");
  EXPECT_EQ(stops[0]["source"], "Speaker");
}

// A hidden game holds its sound: a clip neither advances nor ends while paused, and one
// started meanwhile waits for the resume.
TEST_F(AudioSourceTest, PausedSoundStandsStillAndPlaysOnWhereItStoodWhenResumed) {
  source_->clip = ClipOf("music", 1.0);
  source_->Play();
  Wait(0.5);
  engine::SetAudioPaused(true);
  auto* late = world().CreateObject("Late").AddComponent<AudioSource>();
  late->clip = ClipOf("pop", 0.3);
  late->Play();
  // Far longer than either clip, so both would have ended if their clocks ran.
  Wait(3);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_NEAR(source_->time(), 0.5, 0.02);
  EXPECT_TRUE(late->isPlaying());
  EXPECT_NEAR(late->time(), 0, 1e-6);
  EXPECT_EQ(pauses_, std::vector<bool>{true});

  engine::SetAudioPaused(false);
  EXPECT_EQ(pauses_, (std::vector<bool>{true, false}));
  // The music reaches 0.9 of its 1 s, while the 0.3 s pop, which started from 0 at the resume,
  // ends; 0.15 s more ends the music too.
  Wait(0.4);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_FALSE(late->isPlaying());
  Wait(0.15);
  EXPECT_FALSE(source_->isPlaying()) << "0.5 s before the pause and 0.5 s after end the clip";
  EXPECT_EQ(SoundEvents("audio_paused").size(), 2u);
}

TEST_F(AudioSourceTest, PausingTwiceIsOnePauseAndANewDeviceStartsPaused) {
  engine::SetAudioPaused(true);
  engine::SetAudioPaused(true);
  EXPECT_EQ(pauses_, std::vector<bool>{true});
  std::vector<RecordingDevice::Voice> others;
  std::vector<bool> otherPauses;
  auto next = std::make_unique<RecordingDevice>(&others);
  next->pauses = &otherPauses;
  engine::UseAudioDevice(std::move(next));
  EXPECT_EQ(otherPauses, std::vector<bool>{true});
  // The pause belongs to the engine and outlives a change of device, so it is lifted here rather
  // than left on for later tests.
  engine::SetAudioPaused(false);
  EXPECT_FALSE(engine::audioPaused());
}

TEST_F(AudioSourceTest, MissingClipMakesNoOneShot) {
  AudioSource::PlayClipAtPoint(nullptr, {}, 1);
  EXPECT_EQ(world().Find("One shot audio"), nullptr);
}

}  // namespace
