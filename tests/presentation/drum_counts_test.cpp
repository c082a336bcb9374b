#include "presentation/drum_counts.h"

#include "../match/match_fixture.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/keep_clear.h"
#include "platform/ui/rect_layout.h"
#include "stage/bridge.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {
namespace {

constexpr double kDrumFrame = 1.0 / 60;
// The count floats this far over its drum.
constexpr float kDrumCountHeight = 0.73f;

// One floor with one bridge whose drum carries its count; a camera looking down the deck.
class DrumCountsTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    world().SetDrawsFrames(true);
    Settings::s = &tuning_;
    BuildMatchInto({}, [this](LevelManager& match) {
      engine::GameObject& stage = world().CreateObject("Stage");
      stage.SetActive(false);
      auto* floors = stage.AddComponent<FloorManager>();
      // The floor only lists the bridge: left inactive, it does not set the bridge up.
      Floor* floor = world().CreateObject("Floor", &stage.transform()).AddComponent<Floor>();
      floors->floors.emplace_back(floor);
      engine::GameObject& bridgeObject = world().CreateObject("Bridge");
      Bridge* bridge = bridgeObject.AddComponent<Bridge>();
      floor->bridges.emplace_back(bridge);
      drum_ = &world().CreateObject("Drum", &bridgeObject.transform());
      engine::GameObject& countObject = world().CreateObject("Remaining", &drum_->transform());
      countObject.transform().SetLocalPosition({0, kDrumCountHeight, 0});
      count_ = countObject.AddComponent<engine::TextMesh>();
      count_->fontSize = 0.5f;
      count_->SetText("4");
      bridge->remainingText = count_;
      match.floorManager = floors;
      world().CreateObject("DrumCounts").AddComponent<DrumCounts>();
    });
    engine::GameObject& cameraObject = world().CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0, 0.6f, -8});
    camera_ = cameraObject.AddComponent<engine::Camera>();
    Frame(kDrumFrame);
  }
  void TearDown() override {
    world().SetDrawsFrames(false);
    MatchTest::TearDown();
  }

  engine::KeepClear* KeepClearOver(const engine::Vector3& at) {
    const engine::Vector3 onScreen = camera_->WorldToScreenPoint(at);
    engine::GameObject& canvas = world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>()->referenceResolution = {static_cast<float>(engine::Screen::width()),
                                                                 static_cast<float>(engine::Screen::height())};
    engine::GameObject& markers = world().CreateObject("Markers", &canvas.transform());
    auto* rect = markers.AddComponent<engine::RectLayout>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {onScreen.x, onScreen.y};
    rect->sizeDelta = {300, 300};
    return markers.AddComponent<engine::KeepClear>();
  }

  GameSettings tuning_;
  engine::GameObject* drum_ = nullptr;
  engine::TextMesh* count_ = nullptr;
  engine::Camera* camera_ = nullptr;
};

// A drum near the top of the screen had its count under the progress bar's markers: the
// count keeps off the interface marked to keep clear while the drum rolls on, and is back
// over its drum once nothing covers it.
TEST_F(DrumCountsTest, ACountUnderTheKeptInterfaceMovesOffItAndBackOverItsDrumWhenItGoes) {
  const engine::Vector3 home = count_->transform().position();
  EXPECT_FLOAT_EQ(home.y, kDrumCountHeight) << "nothing covers it: the count stays over its drum";
  engine::KeepClear* kept = KeepClearOver(home);
  const float height = static_cast<float>(engine::Screen::height());
  for (const float rolled : {0.0f, 0.3f}) {
    drum_->transform().SetLocalPosition({0, 0, rolled});
    Frame(kDrumFrame);
    const engine::Vector3 moved = camera_->WorldToScreenPoint(count_->transform().position());
    EXPECT_FALSE(kept->screenRect().Contains(moved.x, height - moved.y))
        << "the count stayed under the kept element at " << moved.x << ", " << moved.y << " with the drum at " << rolled;
  }

  kept->gameObject().SetActive(false);
  Frame(kDrumFrame);
  const engine::Vector3 back = count_->transform().position();
  EXPECT_FLOAT_EQ(back.x, 0);
  EXPECT_FLOAT_EQ(back.y, kDrumCountHeight);
  EXPECT_FLOAT_EQ(back.z, 0.3f) << "over the drum where it has rolled to";
}

}  // namespace
}  // namespace game
