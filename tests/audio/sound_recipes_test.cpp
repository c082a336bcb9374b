/*
 * Checks the game's sound clips after they are built from the JSON recipes in the assets folder.
 * LoadFolder fills a store that every test reaches through static calls, Names and Find read from
 * it, and Clear empties it, so a load has to come before any lookup. One test walks whatever the
 * folder holds, while the parameterized suite looks up each row of the expectation table by name
 * and measures its length, loudness and loop seam.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/audio/audio_clips.h"

namespace {

// Lengths are in seconds and both ends are allowed; the test adds a millisecond of slack on each
// side.
struct ClipExpectation {
  const char* name;
  float minSeconds;
  float maxSeconds;
  bool loops;  // loops must end quietly or the seam clicks
};

// Every clip the sound manager asks for, by its field name.
constexpr ClipExpectation kGameClips[] = {
    {"backgroundMusic", 8.0f, 8.0f, true},
    {"winMusic", 1.5f, 4.0f, false},
    {"loseMusic", 1.5f, 5.0f, false},
    {"pop", 0.03f, 0.2f, false},
    {"beep", 0.08f, 0.4f, false},
    {"go", 0.2f, 1.0f, false},
    {"kill", 0.05f, 0.4f, false},
    {"collect", 0.1f, 0.6f, false},
    {"run", 0.2f, 0.8f, true},
    {"roll", 0.5f, 2.0f, false},
    {"generate", 0.2f, 1.0f, false},
    {"openGate", 0.4f, 1.5f, false},
    // The race's other moments come often: each stays short.
    {"pusherJoin", 0.03f, 0.2f, false},
    {"throwUp", 0.05f, 0.25f, false},
    {"climbStart", 0.05f, 0.3f, false},
    {"climbTop", 0.1f, 0.4f, false},
    {"climbBack", 0.1f, 0.35f, false},
    {"arrive", 0.1f, 0.45f, false},
    {"bump", 0.05f, 0.25f, false},
    {"overtaken", 0.1f, 0.45f, false},
    {"tap", 0.01f, 0.08f, false},
};

class GameSoundRecipes : public testing::TestWithParam<ClipExpectation> {
 protected:
  // Runs once before the first row of the table is tested, so the folder is built a single time
  // and the rows share the result.
  static void SetUpTestSuite() {
    errors_ = engine::AudioClips::LoadFolder(std::filesystem::path(RACE_DEFAULT_ASSETS_DIR) / "sounds");
  }
  static void TearDownTestSuite() { engine::AudioClips::Clear(); }
  static inline std::vector<std::string> errors_;
};

TEST(GameSoundRecipesFolder, EveryRecipeBuildsAndIsAudible) {
  const auto errors = engine::AudioClips::LoadFolder(std::filesystem::path(RACE_DEFAULT_ASSETS_DIR) / "sounds");
  for (const auto& error : errors) ADD_FAILURE() << error;
  // The folder may hold more recipes than the table lists, but not fewer.
  EXPECT_GE(engine::AudioClips::Names().size(), std::size(kGameClips));
  for (const std::string& name : engine::AudioClips::Names()) {
    const auto clip = engine::AudioClips::Find(name);
    float peak = 0;
    for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
    // This floor is lower than the 0.2 asked of the table's clips, because it applies to every
    // recipe found.
    EXPECT_GT(peak, 0.05f) << name << " is silent";
    EXPECT_GT(clip->length(), 0.02f) << name;
  }
  engine::AudioClips::Clear();
}

TEST_P(GameSoundRecipes, IsAudibleUnclippedAndTheRightLength) {
  const ClipExpectation& expected = GetParam();
  const auto clip = engine::AudioClips::Find(expected.name);
  // A missing clip must stop the test here, since the next lines dereference it.
  ASSERT_NE(clip, nullptr) << "no recipe " << expected.name << ".json";
  // The slack matters when both bounds are equal: backgroundMusic passes from 7.999 to 8.001
  // seconds.
  EXPECT_GE(clip->length(), expected.minSeconds - 1e-3f);
  EXPECT_LE(clip->length(), expected.maxSeconds + 1e-3f);

  float peak = 0;
  double energy = 0;
  for (float s : clip->samples()) {
    peak = std::max(peak, std::abs(s));
    // Summed in double because a long clip adds up many tiny squares.
    energy += static_cast<double>(s) * s;
  }
  // An empty clip divides by 1 instead of 0, giving an rms of 0 that fails below.
  const double rms = std::sqrt(energy / std::max(1, clip->sampleCount()));
  EXPECT_GT(peak, 0.2f) << "too quiet to hear at the game's volumes";
  // Peak alone would accept a single click: one sample of 0.5 among 10000 silent ones has an rms
  // of 0.005 and fails here.
  EXPECT_GT(rms, 0.01);
  EXPECT_LT(peak, 1.0f) << "the mix clips";

  if (expected.loops) {
    const auto& samples = clip->samples();
    // Guards front() and back(), which are undefined on an empty vector.
    ASSERT_GE(samples.size(), 2u);
    EXPECT_LT(std::abs(samples.back() - samples.front()), 0.1f) << "the loop seam jumps";
  }
}

// The clip name becomes the test name, so table names must be unique and use only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(AllClips, GameSoundRecipes, testing::ValuesIn(kGameClips),
                         [](const testing::TestParamInfo<ClipExpectation>& info) { return std::string(info.param.name); });

}  // namespace
