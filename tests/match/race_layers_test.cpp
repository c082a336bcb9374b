/*
 * Puts a project file in force, then checks which layer number RaceLayers::Get gives for each role
 * in the race. The loaded project is shared by the whole process, so the fixture's TearDown loads
 * the shipped one again for whatever runs next.
 */
#include "match/race_layers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/data/project_settings.h"
#include "temp_folder.h"

namespace game {
namespace {

// Loads a project file written for the case; the shipped project comes back afterwards.
class RaceLayersTest : public ::testing::Test {
 protected:
  void LoadProject(const std::string& layers) {
    // The folder object lives only until this returns, so Load must have read the file by then.
    const TempFolder folder;
    const auto file = folder.Write("project.json", R"({"layers": )" + layers + "}");
    ASSERT_EQ(engine::ProjectSettings::Load(file.string()), std::nullopt);
  }
  void TearDown() override {
    ASSERT_EQ(engine::ProjectSettings::Load(std::string(RACE_DEFAULT_ASSETS_DIR) + "/settings/project.json"),
              std::nullopt);
  }
};

TEST_F(RaceLayersTest, TheShippedProjectNamesTheLayersTheRaceHasAlwaysUsed) {
  // The fixture has no SetUp, so the shipped project is loaded by hand rather than relying on an
  // earlier case.
  TearDown();
  const RaceLayers& layers = RaceLayers::Get();
  EXPECT_EQ(layers.onPlatform, 6);
  EXPECT_EQ(layers.onFloor, 7);
  EXPECT_EQ(layers.human, 8);
  EXPECT_EQ(layers.climbing, 12);
  for (int team = 0; team < 4; ++team) EXPECT_EQ(layers.Follower(team), 20 + team) << "team " << team;
}

TEST_F(RaceLayersTest, LayersAreFoundByNameAndFoundAgainWhenTheProjectChanges) {
  LoadProject(R"({"3": "OnPlatform", "4": "OnFloor", "10": "Human", "11": "Climbing", "30": "Follower1"})");
  const RaceLayers moved = RaceLayers::Get();
  EXPECT_EQ(moved.onPlatform, 3);
  EXPECT_EQ(moved.onFloor, 4);
  EXPECT_EQ(moved.human, 10);
  EXPECT_EQ(moved.climbing, 11);
  EXPECT_EQ(moved.Follower(1), 30);
  EXPECT_EQ(moved.Follower(0), -1) << "a team without a crowd layer of its own keeps its capsules where they are";

  // This project names only Climbing: OnPlatform at 3 and Follower1 at 30 belong to the one before
  // and must not carry over.
  LoadProject(R"({"5": "Climbing"})");
  EXPECT_EQ(RaceLayers::Get().climbing, 5);
  EXPECT_EQ(RaceLayers::Get().onPlatform, 6) << "an unnamed layer falls back to the race's usual number";
  EXPECT_EQ(RaceLayers::Get().Follower(1), -1);
}

TEST_F(RaceLayersTest, TeamsOutsideTheFollowerLayersHaveNone) {
  for (int team : {-1, 8, 1000}) EXPECT_EQ(RaceLayers::Get().Follower(team), -1) << "team " << team;
}

}  // namespace
}  // namespace game
