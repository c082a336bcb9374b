#include "presentation/haptic_manager.h"

#include <memory>
#include <string>
#include <vector>

#include "match/game_fixture.h"
#include "platform/haptics/haptics.h"
#include "platform/services/prefs/stored_settings.h"
#include "platform/ui/image.h"

namespace game {
namespace {

using engine::Haptics;
using engine::HapticType;
using engine::StoredSettings;

class HapticManagerTest : public GameTest {
 protected:
  // Scene 2 is only registered here, not loaded, so a test can still change the stored value or
  // replace the scene before LoadMatch.
  void SetUp() override {
    GameTest::SetUp();
    Haptics::SetEnabled(true);  // as at application start
    felt_.clear();
    Haptics::SetMotorForTests([this](HapticType type) { felt_.push_back(type); });
    onPicture_ = std::make_shared<engine::Sprite>(engine::Sprite{"haptic_on", nullptr});
    offPicture_ = std::make_shared<engine::Sprite>(engine::Sprite{"haptic_off", nullptr});
    SetScene(2, [this] { MakeButton(); });
  }
  // The motor callback holds this fixture's address and the flag is shared by the whole process,
  // so both are put back; otherwise a test that ends muted would mute the next one.
  void TearDown() override {
    Haptics::SetMotorForTests(nullptr);
    Haptics::SetEnabled(true);
    GameTest::TearDown();
  }

  // Runs anew for each load of scene 2. The picture starts as the on one, so a stored 0 shows only
  // if the component itself changes it.
  void MakeButton() {
    engine::GameObject& object = world().CreateObject("HapticButton");
    object.AddComponent<engine::Image>()->sprite = onPicture_;
    auto* button = object.AddComponent<HapticManager>();
    button->hapticOnImage = onPicture_;
    button->hapticOffImage = offPicture_;
  }

  void LoadMatch() {
    ASSERT_EQ(world().LoadSceneNow(2), std::nullopt);
    Frame();
  }

  // Looked up on each call, since a scene reload replaces the button and a reference kept from
  // before would point at a destroyed object.
  static HapticManager& Button() { return *world().Find("HapticButton")->GetComponent<HapticManager>(); }
  static engine::SpriteRef Shown() { return world().Find("HapticButton")->GetComponent<engine::Image>()->sprite; }

  static void VibrateEachKind() {
    Haptics::Light();
    Haptics::Success();
    Haptics::Failure();
  }

  std::vector<HapticType> felt_;
  engine::SpriteRef onPicture_;
  engine::SpriteRef offPicture_;
};

TEST_F(HapticManagerTest, FirstStartVibratesAndEachPressFlipsStoredValuePictureAndFlag) {
  LoadMatch();
  EXPECT_TRUE(Button().isHapticOn);
  EXPECT_EQ(Shown(), onPicture_);
  VibrateEachKind();
  EXPECT_EQ(felt_, (std::vector<HapticType>{HapticType::Light, HapticType::Success, HapticType::Failure}));

  felt_.clear();
  Button().ToggleHaptic();
  EXPECT_FALSE(Button().isHapticOn);
  // The fallback of -1 tells a value that was never written from a stored 0.
  EXPECT_EQ(StoredSettings::GetInt(HapticManager::kHapticKey, -1), 0);
  EXPECT_EQ(Shown(), offPicture_);
  VibrateEachKind();
  EXPECT_TRUE(felt_.empty());
  // Three calls were made while off and three are traced as dropped, so none was lost without a
  // record.
  EXPECT_EQ(Traced("haptic", "dropped", true).size(), 3u);

  Button().ToggleHaptic();
  EXPECT_TRUE(Button().isHapticOn);
  EXPECT_EQ(StoredSettings::GetInt(HapticManager::kHapticKey, -1), 1);
  EXPECT_EQ(Shown(), onPicture_);
  Haptics::Light();
  EXPECT_EQ(felt_, std::vector<HapticType>{HapticType::Light});
}

struct StoredHapticCase {
  int stored;
  bool on;
};

class StoredHapticTest : public HapticManagerTest, public ::testing::WithParamInterface<StoredHapticCase> {};

TEST_P(StoredHapticTest, OnlyAStoredZeroTurnsVibrationsOffBeforeTheFirstFrame) {
  const StoredHapticCase& c = GetParam();
  // Stored before the load, while SetUp has left the flag on: for a stored 0 the flag can only go
  // off through the button's own start.
  StoredSettings::SetInt(HapticManager::kHapticKey, c.stored);
  LoadMatch();
  EXPECT_EQ(Button().isHapticOn, c.on);
  EXPECT_EQ(Shown(), c.on ? onPicture_ : offPicture_);
  EXPECT_EQ(Haptics::enabled(), c.on);
  EXPECT_EQ(StoredSettings::GetInt(HapticManager::kHapticKey), c.stored);  // read, never rewritten
}

INSTANTIATE_TEST_SUITE_P(StoredValues, StoredHapticTest,
                         ::testing::Values(StoredHapticCase{0, false}, StoredHapticCase{1, true},
                                           StoredHapticCase{7, true}, StoredHapticCase{-1, true}),
                         [](const ::testing::TestParamInfo<StoredHapticCase>& info) {
                           // Test names may hold only letters, digits and underscores, so -1
                           // becomes Minus1 instead of using the minus sign.
                           return info.param.stored < 0 ? "Minus" + std::to_string(-info.param.stored)
                                                        : "Stored" + std::to_string(info.param.stored);
                         });

TEST_F(HapticManagerTest, ChoiceHoldsAcrossSceneReloadsAndScenesWithoutTheButton) {
  SetScene(1, [] {});
  LoadMatch();
  Button().ToggleHaptic();

  // Scene 1 is empty, so nothing there can apply the choice again; the flag itself has to stay off
  // across the change of scene.
  world().LoadScene(1);
  Frame();
  Haptics::Light();
  EXPECT_TRUE(felt_.empty());

  world().LoadScene(2);
  Frame();
  Frame();
  EXPECT_FALSE(Button().isHapticOn);
  EXPECT_EQ(Shown(), offPicture_);
  Haptics::Success();
  EXPECT_TRUE(felt_.empty());

  // Switched back on before the reload, so both choices are seen to survive one.
  Button().ToggleHaptic();
  world().ReloadActiveScene();
  Frame();
  Frame();
  EXPECT_TRUE(Button().isHapticOn);
  Haptics::Success();
  EXPECT_EQ(felt_, std::vector<HapticType>{HapticType::Success});
}

// The image is optional: without it there is no picture to swap, but a press must still change the
// flag and the stored value.
TEST_F(HapticManagerTest, ButtonWithoutAnImageStillSwitchesTheFlag) {
  SetScene(2, [] { world().CreateObject("HapticButton").AddComponent<HapticManager>(); });
  LoadMatch();
  Button().ToggleHaptic();
  EXPECT_FALSE(Haptics::enabled());
  EXPECT_EQ(StoredSettings::GetInt(HapticManager::kHapticKey, -1), 0);
}

}  // namespace
}  // namespace game
