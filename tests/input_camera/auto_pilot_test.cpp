// The match pilot's choice of free human: it heads only for one its team may take.
#include <vector>

#include "crowd/crowd_fixture.h"
#include "input_camera/auto_pilot.h"

namespace game {
namespace {

struct HeldTargetCase {
  const char* name;
  bool colorCoded;
  // Which way the pilot heads once the free human it went for wears another team's colour.
  float expectedHeadingSign;
};

class AutoPilotTargetTest : public CrowdTest, public ::testing::WithParamInterface<HeldTargetCase> {
 protected:
  Collectible& FreeHuman(CollectibleManager& manager, engine::Vector3 at) {
    engine::GameObject* placed =
        engine::Instantiate(tuning().collectiblePrefab, &manager.transform(), at, engine::Quaternion::Identity());
    return *placed->GetComponent<Collectible>();
  }
  // The last sideways pull of the thumb: > 0 steers to world +x.
  float LastPull() const {
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
      if (step->phase == engine::PointerPhase::Move) return static_cast<float>(step->x - steps_.front().x);
    return 0;
  }
  std::vector<engine::PointerStep> steps_;
};

TEST_P(AutoPilotTargetTest, AFreeHumanThatTurnsAnotherTeamsColourIsGivenUpForOneOfItsOwn) {
  tuning().colorCodedCollectibles = GetParam().colorCoded;
  BuildHub();
  FloorManager& stage = BuildStage({FloorPlan{0, 0, {0}}, FloorPlan{1, 4.2f, {}}});
  Ground({0, -0.5f, 10}, {40, 1, 40});
  Team& player = BuildTeam(0, {0, 0, 2}, true);
  Match().playerTeam = &player;
  CollectibleManager& manager = *stage.floors[0]->GetComponentInChildren<CollectibleManager>();
  Collectible& nearer = FreeHuman(manager, {3, 0, 6});
  Collectible& farther = FreeHuman(manager, {-6, 0, 6});
  Steps(1);
  nearer.teamID = 0;
  farther.teamID = 0;
  Play();
  AutoPilot pilot(AutoPilot::Route::Bridge, [this](const engine::PointerStep& step) { steps_.push_back(step); });
  pilot.Step();
  ASSERT_GT(LastPull(), 0) << "the nearer one first";

  // What colour coding does to a free human chosen in the frame it appeared.
  nearer.teamID = 1;
  pilot.Step();
  EXPECT_EQ(LastPull() > 0 ? 1.0f : -1.0f, GetParam().expectedHeadingSign);
}

INSTANTIATE_TEST_SUITE_P(Colours, AutoPilotTargetTest,
                         ::testing::Values(HeldTargetCase{"CodedTurnsToItsOwn", true, -1},
                                           HeldTargetCase{"UncodedKeepsItsChoice", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
