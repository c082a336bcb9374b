/*
 * Drives the coin service through a HUD loaded from JSON and checks how many icons it makes, when
 * they arrive and where they end. Each test calls GenerateCoins and then steps the world in fixed
 * frames, since a coin is counted on arrival and not when it is made. The fixture subscribes to
 * the target event and records the coin count at each raise, so a test can tell both how often it
 * fired and at which coin.
 */
#include "collectibles/coin_manager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "match/game_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/input/screen.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/rect_layout.h"
#include "temp_folder.h"

namespace game {
namespace {

// A hundred frames a second makes one frame 0.01 s, fine enough to check arrival times given in
// tenths.
constexpr double kFrame = 1.0 / 100;

// A HUD with a coin counter in its top-left corner and the coin service over the whole
// screen; the icon template and the destination are scene settings.
constexpr const char* kHud = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"id": "icon", "name": "CoinIcon", "active": false,
   "components": [{"type": "RectLayout", "fields": {"sizeDelta": [40, 40]}}, {"type": "Coin"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}], "children": [
    {"id": "counter", "name": "Counter", "components": [{"type": "RectLayout", "fields": {
      "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [100, -100], "sizeDelta": [80, 80]}}]},
    {"name": "Coins", "components": [
      {"type": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "CoinManager", "fields": {"coinPrefab": {"ref": "icon"}, "coinUIDestination": {"ref": "counter"}}}]}]}]})";

class CoinManagerTest : public GameTest {
 protected:
  // The screen gets the same size as the canvas's referenceResolution before the scene loads. The
  // manager is looked up only after one frame has run in the loaded scene.
  void SetUp() override {
    GameTest::SetUp();
    engine::InstallTweens(world());
    engine::Screen::SetSize(1080, 1920);
    const TempFolder folder;
    ASSERT_EQ(engine::LoadSceneFile(folder.Write("coin_hud.json", kHud).string()), std::nullopt);
    Frame(kFrame);
    coins_ = world().FindObjectOfType<CoinManager>();
    ASSERT_NE(coins_, nullptr);
    // The callback keeps a bare pointer to the fixture, so the event must not fire after the
    // fixture is gone.
    coins_->CoinTargetReached().SubscribeUnowned([this] { reached_.push_back(coins_->currentCoins); });
  }
  // The icon template in the scene is inactive and is not counted, which is why a test that makes
  // no coins can expect 0.
  static int Icons() { return static_cast<int>(world().FindObjectsOfType<Coin>().size()); }
  // Rounds to the nearest whole frame: 1.1 s less one frame is 109 frames, and 0.3 s plus two
  // frames is 32, so the two waits of the seven-coin test end at 1.41 s.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

  CoinManager* coins_ = nullptr;
  std::vector<int> reached_;
};

TEST_F(CoinManagerTest, NoCoinsForNothingOrLess) {
  for (int amount : {0, -3}) coins_->GenerateCoins({0, 0, 10}, amount);
  Wait(2);
  EXPECT_EQ(Icons(), 0);
  EXPECT_EQ(coins_->currentCoins, 0);
  EXPECT_TRUE(reached_.empty());
}

TEST_F(CoinManagerTest, SevenCoinsRaiseTheTargetOnceOnTheFifthArrival) {
  EXPECT_EQ(coins_->targetCoins, CoinManager::kStartTarget);
  coins_->GenerateCoins({0, 0, 10}, 7);
  EXPECT_EQ(Icons(), 7);
  // Scatter, pause and the shortest flight: no coin is in before 1.1 s ...
  Wait(1.1 - kFrame);
  EXPECT_EQ(coins_->currentCoins, 0);
  // ... and every one by 1.4 s.
  Wait(0.3 + 2 * kFrame);
  EXPECT_EQ(coins_->currentCoins, 7);
  // A single entry of 5 says that the event fired on the fifth arrival and stayed quiet for the
  // sixth and seventh.
  EXPECT_EQ(reached_, std::vector<int>{5});
  EXPECT_EQ(Traced("coin").size(), 7u);
  EXPECT_EQ(Icons(), 7) << "icons stay where they arrive";

  coins_->GenerateCoins({0, 0, 10}, 2);
  Wait(1.5);
  EXPECT_EQ(coins_->currentCoins, 9);
  EXPECT_EQ(reached_.size(), 1u) << "later coins only count";
}

TEST_F(CoinManagerTest, CoinsEndOnTheCounter) {
  coins_->GenerateCoins({2, 1, 10}, 3);
  Wait(1.5);
  // Centres are compared because the sizes differ: the icon is 40 wide and the counter 80, so
  // their corners would be 20 apart even when the icon is exactly in place.
  const engine::UiRect counter = world().Find("Counter")->GetComponent<engine::RectLayout>()->screenRect();
  for (Coin* coin : world().FindObjectsOfType<Coin>()) {
    const engine::UiRect icon = coin->GetComponent<engine::RectLayout>()->screenRect();
    EXPECT_NEAR(icon.x + icon.width / 2, counter.x + counter.width / 2, 1.0f);
    EXPECT_NEAR(icon.y + icon.height / 2, counter.y + counter.height / 2, 1.0f);
  }
}

}  // namespace
}  // namespace game
