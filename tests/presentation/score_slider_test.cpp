#include "presentation/score_slider.h"

#include "match/match_fixture.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {
namespace {

// The stage: a first floor at z 0 and a last floor at z 40, so the bar runs from z -10
// to z 40.
constexpr float kFirstFloorZ = 0;
constexpr float kLastFloorZ = 40;

class ScoreSliderTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    BuildMatchInto({}, [this](LevelManager& match) {
      // A floor list that is only read: its own set-up (cutting, lining up) is not run.
      engine::GameObject& stage = world().CreateObject("Stage");
      stage.SetActive(false);
      auto* floors = stage.AddComponent<FloorManager>();
      for (float z : {kFirstFloorZ, 20.0f, kLastFloorZ}) {
        engine::GameObject& floor = world().CreateObject("Floor");
        floor.transform().SetPosition({0, 0, z});
        floors->floors.push_back(floor.AddComponent<Floor>());
      }
      match.floorManager = floors;

      engine::GameObject& bar = world().CreateObject("Bar");
      bar.AddComponent<engine::RectLayout>()->sizeDelta = {ScoreSlider::kBarLength, 6};
      slider_ = bar.AddComponent<ScoreSlider>();
      for (int i = 0; i < 3; ++i) {
        runners_[i] = &world().CreateObject("Runner" + std::to_string(i)).transform();
        markers_[i] = world().CreateObject("Marker" + std::to_string(i), &bar.transform()).AddComponent<engine::RectLayout>();
      }
      runners_[2]->gameObject().SetActive(false);
      slider_->player1 = runners_[0];
      slider_->player2 = runners_[1];
      slider_->player3 = runners_[2];
      slider_->player1Indicatior = markers_[0];
      slider_->player2Indicatior = markers_[1];
      slider_->player3Indicatior = markers_[2];
    });
    Frame();
  }
  // The marker's centre, in layout units from the bar's left edge.
  float MarkerAt(int i) const { return markers_[i]->offsetMin().x + slider_->width / 2; }

  ScoreSlider* slider_ = nullptr;
  engine::Transform* runners_[3] = {};
  engine::RectLayout* markers_[3] = {};
};

TEST_F(ScoreSliderTest, AMarkerSitsAsFarAlongTheBarAsItsRunnerIsAlongTheStage) {
  EXPECT_FLOAT_EQ(slider_->firstFloorZPos, kFirstFloorZ - ScoreSlider::kStartBeforeFirstFloor);
  EXPECT_FLOAT_EQ(slider_->lastFloorZPos, kLastFloorZ);
  struct Case {
    float z;
    float along;
  };
  const Case cases[] = {
      {kFirstFloorZ, 30},  // on the first floor: 10 of 50 units in, not at the start
      {-10, 0},  {-25, 0}, {15, 75}, {kLastFloorZ, 150}, {60, 150},
  };
  for (const Case& c : cases) {
    runners_[0]->SetPosition({3, 1, c.z});
    runners_[1]->SetPosition({0, 0, c.z});
    Frame();
    EXPECT_NEAR(MarkerAt(0), c.along, 1e-3f) << c.z;
    EXPECT_NEAR(MarkerAt(1), c.along, 1e-3f) << c.z;
    EXPECT_FLOAT_EQ(markers_[0]->rectSize().x, slider_->width);
  }
}

TEST_F(ScoreSliderTest, ARunnerOutAtTheStartKeepsItsMarkerHiddenEvenWhenItComesIn) {
  EXPECT_FALSE(markers_[2]->gameObject().activeSelf());
  EXPECT_TRUE(markers_[1]->gameObject().activeSelf());
  runners_[2]->gameObject().SetActive(true);
  runners_[2]->SetPosition({0, 0, 15});
  Frame();
  EXPECT_NEAR(MarkerAt(2), 75, 1e-3f) << "it moves";
  EXPECT_FALSE(markers_[2]->gameObject().activeSelf()) << "but stays hidden";
}

}  // namespace
}  // namespace game
