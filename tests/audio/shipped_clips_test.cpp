// The shipped clips are read at start-up and synthesised later, one at a time, or all at
// once before the first frame where nothing waits for that frame; never, headless, unless
// something asks for their samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/subsystems.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/backends/headless/headless_front_end.h"
#include "scene/world_fixture.h"

namespace {

const std::filesystem::path kAssets = RACE_DEFAULT_ASSETS_DIR;

class ShippedClipsTest : public WorldTest {};

TEST_F(ShippedClipsTest, LoadingLeavesTheSynthesisToMakeNextPendingOneClipAStep) {
  // LoadFolder returns its errors, so an empty result means that no recipe was refused.
  ASSERT_TRUE(engine::AudioClips::LoadFolder(kAssets / "sounds").empty());
  const auto names = engine::AudioClips::Names();
  ASSERT_FALSE(names.empty());
  std::vector<int> lengths;
  for (const std::string& name : names) {
    const auto clip = engine::AudioClips::Find(name);
    EXPECT_FALSE(clip->samplesMade()) << name;
    // Noted before the synthesis, to be compared below with the number of samples it really gives.
    lengths.push_back(clip->sampleCount());
  }
  std::size_t steps = 0;
  while (engine::AudioClips::MakeNextPending()) ++steps;
  // Equal counts show that each successful call made one clip and that the loop ended only when
  // none was left.
  EXPECT_EQ(steps, names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto clip = engine::AudioClips::Find(names[i]);
    EXPECT_TRUE(clip->samplesMade()) << names[i];
    // The announced length must match exactly, since sounds keep time by it before the samples
    // exist.
    EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(lengths[i])) << names[i];
  }
}

// A device that plays what it is given, as OpenAL does: it needs the samples.
class SampleReadingDevice final : public engine::AudioDevice {
 public:
  std::string_view name() const override { return "reading"; }
  engine::VoiceId Start(const std::shared_ptr<const engine::AudioClip>& clip, bool, float, float) override {
    return clip->samples().empty() ? 0 : ++next_;
  }
  void Change(engine::VoiceId, bool, float, float) override {}
  void Stop(engine::VoiceId) override {}

 private:
  engine::VoiceId next_ = 0;
};

TEST_F(ShippedClipsTest, AFrontEndWithoutFramesToSpareHasEveryClipMadeBeforeTheFirstFrameForADeviceThatPlaysThem) {
  const auto frontEnd = engine::CreateHeadlessFrontEnd();
  ASSERT_TRUE(engine::AudioClips::LoadFolder(kAssets / "sounds").empty());
  engine::UseAudioDevice(std::make_unique<SampleReadingDevice>());
  frontEnd->RunAfterFirstPicture(engine::MakeNextAudioClip);
  EXPECT_FALSE(engine::AudioClips::Names().empty());
  for (const std::string& name : engine::AudioClips::Names())
    EXPECT_TRUE(engine::AudioClips::Find(name)->samplesMade()) << name;
}

// Nothing hears a headless run: its start-up synthesises nothing, and a clip whose
// samples are asked for after all is made then, in full.
TEST_F(ShippedClipsTest, AHeadlessRunMakesNoClipUntilOneIsAskedFor) {
  const auto frontEnd = engine::CreateHeadlessFrontEnd();
  app::InstallSubsystems(world(), *frontEnd, kAssets);
  const auto names = engine::AudioClips::Names();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) EXPECT_FALSE(engine::AudioClips::Find(name)->samplesMade()) << name;
  const auto asked = engine::AudioClips::Find(names.front());
  EXPECT_EQ(asked->samples().size(), static_cast<std::size_t>(asked->sampleCount()));
  EXPECT_TRUE(asked->samplesMade());
}

}  // namespace
