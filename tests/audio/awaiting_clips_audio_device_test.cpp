/*
 * Checks AwaitingClipsAudioDevice, which stands in front of another device and holds a voice back
 * until its clip has samples and the device beneath is open. Start gives an id at once; Change and
 * Stop act on that id whether the voice still waits or already sounds. SamplesMade and Open are
 * the two moments when held voices can start. The tests drive the device directly, and at the end
 * through an AudioSource and MakeNextAudioClip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/awaiting_clips_audio_device.h"
#include "scene/world_fixture.h"

namespace {

using engine::AudioClip;
using engine::VoiceId;

constexpr int kAwaitingSampleRate = 8000;
constexpr int kSamples = 800;

// What reaches the device beneath: every voice with what it was last told.
class AwaitingRecordingDevice final : public engine::AudioDevice {
 public:
  struct Voice {
    std::string clip;
    std::size_t samples;  // as the clip held them when the voice started
    bool loop;
    float volume, pitch;
    bool stopped = false;
  };
  explicit AwaitingRecordingDevice(std::vector<Voice>* out) : voices_(out) {}
  std::string_view name() const override { return "recording"; }
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume, float pitch) override {
    voices_->push_back({clip->name(), clip->samples().size(), loop, volume, pitch});
    return voices_->size();
  }
  void Change(VoiceId id, bool loop, float volume, float pitch) override {
    // at() throws for an id this device never gave out; 0 is one, since 0 - 1 wraps to a huge
    // index.
    Voice& voice = voices_->at(id - 1);
    voice.loop = loop;
    voice.volume = volume;
    voice.pitch = pitch;
  }
  void Stop(VoiceId id) override { voices_->at(id - 1).stopped = true; }
  void SetPaused(bool paused) override { isPaused = paused; }
  bool isPaused = false;

 private:
  std::vector<Voice>* voices_;
};

// A clip synthesised on first need, counting how often that happens.
std::shared_ptr<const AudioClip> LateClip(const std::string& name, int* makes) {
  // The lambda keeps the pointer, so the counter has to live until the synthesis has run or can no
  // longer happen.
  return std::make_shared<const AudioClip>(name, kAwaitingSampleRate, kSamples, [makes] {
    ++*makes;
    return std::vector<float>(kSamples, 0.25f);
  });
}

class AwaitingClipsDeviceTest : public ::testing::Test {
 protected:
  // Declared before device_, which takes its address: members are built in this order and
  // destroyed in reverse.
  std::vector<AwaitingRecordingDevice::Voice> voices_;
  engine::AwaitingClipsAudioDevice device_{std::make_unique<AwaitingRecordingDevice>(&voices_)};
  int makes_ = 0;
};

TEST_F(AwaitingClipsDeviceTest, AClipAlreadyMadeSoundsAtOnce) {
  // Samples passed to the constructor count as made, so Start goes straight through without a
  // SamplesMade call.
  const auto clip = std::make_shared<const AudioClip>("beep", kAwaitingSampleRate, std::vector<float>(kSamples));
  const VoiceId voice = device_.Start(clip, false, 0.5f, 1.f);
  ASSERT_EQ(voices_.size(), 1u);
  device_.Stop(voice);
  EXPECT_TRUE(voices_[0].stopped);
}

TEST_F(AwaitingClipsDeviceTest, AVoiceWaitsForItsSamplesWithoutMakingThemAndStartsWithItsLatestSettings) {
  const auto clip = LateClip("music", &makes_);
  const VoiceId voice = device_.Start(clip, false, 0.5f, 1.f);
  EXPECT_NE(voice, 0u);
  // No voice exists beneath yet, so these settings are kept and replace the ones given to Start.
  device_.Change(voice, true, 0.2f, 1.5f);
  device_.SamplesMade();
  EXPECT_TRUE(voices_.empty()) << "nothing to play yet";
  EXPECT_EQ(makes_, 0) << "asking for a sound must not make the frame wait for a synthesis";

  clip->MakeSamples();
  device_.SamplesMade();
  ASSERT_EQ(voices_.size(), 1u);
  EXPECT_EQ(voices_[0].samples, static_cast<std::size_t>(kSamples));
  EXPECT_TRUE(voices_[0].loop);
  EXPECT_FLOAT_EQ(voices_[0].volume, 0.2f);
  EXPECT_FLOAT_EQ(voices_[0].pitch, 1.5f);

  device_.SamplesMade();
  EXPECT_EQ(voices_.size(), 1u) << "a voice starts once";
  // The id from the first Start stays good after the wait and now leads to the voice beneath.
  device_.Change(voice, false, 0.9f, 1.f);
  EXPECT_FLOAT_EQ(voices_[0].volume, 0.9f);
  device_.Stop(voice);
  EXPECT_TRUE(voices_[0].stopped);
}

TEST_F(AwaitingClipsDeviceTest, AVoiceStoppedWhileItWaitsNeverSounds) {
  const auto clip = LateClip("go", &makes_);
  const VoiceId stopped = device_.Start(clip, false, 1.f, 1.f);
  // Both voices share one clip; the volume of 0.7 tells which of them sounded, and one synthesis
  // serves both.
  const VoiceId kept = device_.Start(clip, false, 0.7f, 1.f);
  EXPECT_NE(stopped, kept);
  device_.Stop(stopped);
  clip->MakeSamples();
  device_.SamplesMade();
  ASSERT_EQ(voices_.size(), 1u);
  EXPECT_FLOAT_EQ(voices_[0].volume, 0.7f);
  EXPECT_EQ(makes_, 1);
}

TEST(AwaitingClipsDeviceNotOpen, HoldsEveryVoiceUntilTheDeviceOpensThenStartsTheOnesStillWanted) {
  std::vector<AwaitingRecordingDevice::Voice> voices;
  engine::AwaitingClipsAudioDevice device(nullptr);
  EXPECT_FALSE(device.isOpen());
  // This clip has its samples, so only the device that is not open yet holds the voices back.
  const auto made = std::make_shared<const AudioClip>("beep", kAwaitingSampleRate, std::vector<float>(kSamples));
  const VoiceId kept = device.Start(made, true, 0.4f, 1.f);
  const VoiceId stopped = device.Start(made, false, 1.f, 1.f);
  device.Stop(stopped);
  device.Change(kept, true, 0.6f, 1.f);
  // With no device to start them on, the held voices have to survive this call.
  device.SamplesMade();

  device.Open(std::make_unique<AwaitingRecordingDevice>(&voices));
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_TRUE(voices[0].loop);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.6f);
  // An id given out before the device opened still reaches its voice.
  device.Stop(kept);
  EXPECT_TRUE(voices[0].stopped);
}

// A game hidden before the device opened (a browser tab sent away during start-up) is
// still paused once it opens.
TEST(AwaitingClipsDeviceNotOpen, APauseAskedForBeforeTheDeviceOpensReachesIt) {
  std::vector<AwaitingRecordingDevice::Voice> voices;
  engine::AwaitingClipsAudioDevice device(nullptr);
  device.SetPaused(true);
  auto beneath = std::make_unique<AwaitingRecordingDevice>(&voices);
  // Taken before the move, which empties the unique_ptr but leaves the device at the same address.
  AwaitingRecordingDevice& opened = *beneath;
  device.Open(std::move(beneath));
  EXPECT_TRUE(opened.isPaused);
  device.SetPaused(false);
  EXPECT_FALSE(opened.isPaused);
}

// Through the game's path: a source asks for a clip nobody made yet; it plays (by its
// own clock at once, on the device once the synthesis ran) and is heard.
class LateClipSourceTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::UseAudioDevice(
        std::make_unique<engine::AwaitingClipsAudioDevice>(std::make_unique<AwaitingRecordingDevice>(&voices_)));
  }
  std::vector<AwaitingRecordingDevice::Voice> voices_;
};

TEST_F(LateClipSourceTest, ASoundAskedForBeforeItsClipIsMadeIsHeardOnceItIs) {
  int makes = 0;
  const auto clip = LateClip("backgroundMusic", &makes);
  // MakeNextAudioClip finds its work among the registered clips, so this one has to be added
  // first.
  engine::AudioClips::Add(clip);
  auto* source = world().CreateObject("Music").AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->loop = true;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(voices_.empty());

  // Makes one clip and tells the audio device, so the waiting voice starts without the test
  // calling SamplesMade.
  EXPECT_TRUE(engine::MakeNextAudioClip());
  ASSERT_EQ(voices_.size(), 1u);
  EXPECT_EQ(voices_[0].clip, "backgroundMusic");
  EXPECT_TRUE(voices_[0].loop);
  EXPECT_FALSE(engine::MakeNextAudioClip()) << "every clip is made";
  EXPECT_EQ(makes, 1);
}

}  // namespace
