// The shipped clips are read at start-up and synthesised later, one at a time, or all at
// once before the first frame where nothing waits for that frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/subsystems.h"
#include "core/world_fixture.h"
#include "platform/audio/audio_clips.h"
#include "platform/backends/headless/headless_front_end.h"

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

TEST_F(ShippedClipsTest, AFrontEndWithoutFramesToSpareHasEveryClipMadeBeforeTheFirstFrame) {
  const auto frontEnd = engine::CreateHeadlessFrontEnd();
  // No frame is run after this call, so the clips must have been made by the time it returns.
  app::InstallSubsystems(world(), *frontEnd, kAssets);
  EXPECT_FALSE(engine::AudioClips::Names().empty());
  for (const std::string& name : engine::AudioClips::Names())
    EXPECT_TRUE(engine::AudioClips::Find(name)->samplesMade()) << name;
}

}  // namespace
