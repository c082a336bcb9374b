/*
 * Checks how lighting set-ups take over from one another: the one applied last is active, and when
 * it is disabled or destroyed the one applied before it is active again. The fixture makes two
 * set-ups, each listing one lamp in its objects, and the tests read the result through the lamps
 * and the static Active(). The cycler tests put both set-ups in a list and let time choose between
 * them, either by calling Advance directly or by running frames.
 */
#include <gtest/gtest.h>

#include "platform/render/light.h"
#include "platform/render/lighting_setup.h"
#include "platform/render/lighting_setup_cycler.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

// A day and a night set-up, each owning one switched-off lamp, and a root to apply under.
class LightingSetupTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    root_ = &world().CreateObject("Stage");
    day_ = MakeSetup("Day", "Sun");
    night_ = MakeSetup("Night", "Moon");
  }

  LightingSetup* MakeSetup(const char* name, const char* lampName) {
    GameObject& lamp = world().CreateObject(lampName);
    lamp.AddComponent<Light>();
    // Starts off, so a lamp found on later was switched on by the set-up.
    lamp.SetActive(false);
    auto* setup = world().CreateObject(name).AddComponent<LightingSetup>();
    setup->objects = {Handle<GameObject>(&lamp)};
    return setup;
  }
  // Follows the handle without a check, so call it only while the lamp still exists.
  static GameObject& Lamp(LightingSetup* setup) { return *setup->objects[0].Get(); }

  GameObject* root_ = nullptr;
  LightingSetup* day_ = nullptr;
  LightingSetup* night_ = nullptr;
};

TEST_F(LightingSetupTest, ApplyMovesItsObjectsUnderTheRootAndSwitchesThemOn) {
  // Nothing is active until the first Apply; making the set-ups is not enough.
  EXPECT_EQ(LightingSetup::Active(), nullptr);
  day_->Apply(&root_->transform());
  EXPECT_TRUE(Lamp(day_).activeSelf());
  EXPECT_EQ(Lamp(day_).transform().parent(), &root_->transform());
  EXPECT_TRUE(day_->isApplied());
  EXPECT_EQ(LightingSetup::Active(), day_);
  EXPECT_EQ(Light::main(), Lamp(day_).GetComponent<Light>());
}

TEST_F(LightingSetupTest, ApplyWithoutARootLeavesObjectsWhereTheyAre) {
  day_->Apply(nullptr);
  EXPECT_TRUE(Lamp(day_).activeSelf());
  // The lamp was created without a parent, so null here means that Apply did not move it.
  EXPECT_EQ(Lamp(day_).transform().parent(), nullptr);
}

TEST_F(LightingSetupTest, TheLatestAppliedWinsAndDisablingItGivesTheLookBack) {
  day_->Apply(&root_->transform());
  night_->Apply(&root_->transform());
  EXPECT_EQ(LightingSetup::Active(), night_);

  night_->DisableObjects();
  EXPECT_FALSE(Lamp(night_).activeSelf());
  EXPECT_FALSE(night_->isApplied());
  // Day was never disabled, so it comes back without a second Apply, and its lamp has stayed on
  // throughout.
  EXPECT_EQ(LightingSetup::Active(), day_);
  EXPECT_TRUE(Lamp(day_).activeSelf());
}

TEST_F(LightingSetupTest, ADestroyedSetUpIsNoLongerDrawnAndItsGoneObjectsAreSkipped) {
  night_->Apply(&root_->transform());
  world().DestroyImmediate(Lamp(night_));
  // The handle in objects now points at a destroyed lamp; both this call and the next Apply have
  // to pass over it.
  night_->DisableObjects();
  night_->Apply(&root_->transform());
  world().DestroyImmediate(night_->gameObject());
  EXPECT_EQ(LightingSetup::Active(), nullptr);
}

// A set-up kept on a switched-off object never wakes, so it hears of no destroy: it must
// still stop being drawn the moment its object goes, and the one applied before it wins.
TEST_F(LightingSetupTest, ASetUpThatNeverWokeIsNoLongerDrawnOnceItsObjectIsDestroyed) {
  day_->Apply(&root_->transform());
  GameObject& asleep = world().CreateObject("Dusk");
  asleep.SetActive(false);
  auto* dusk = asleep.AddComponent<LightingSetup>();
  dusk->Apply(nullptr);
  EXPECT_EQ(LightingSetup::Active(), dusk);
  world().DestroyImmediate(asleep);
  EXPECT_EQ(LightingSetup::Active(), day_);
  // Runs a whole frame to check that the destroyed set-up does not come back with the world's
  // regular update.
  Frame();
  EXPECT_EQ(LightingSetup::Active(), day_);
  world().DestroyImmediate(day_->gameObject());
  EXPECT_EQ(LightingSetup::Active(), nullptr);
}

TEST_F(LightingSetupTest, CyclerShowsOneSetUpAtATimeAndTakesTurns) {
  auto* cycler = world().CreateObject("Lighting").AddComponent<LightingSetupCycler>();
  cycler->setups = {Handle<LightingSetup>(day_), Handle<LightingSetup>(night_)};
  cycler->root = Handle<Transform>(&root_->transform());
  cycler->seconds = 2;

  // A step of zero is enough to show the first set-up; no time has to pass.
  cycler->Advance(0);
  EXPECT_EQ(cycler->currentSetup(), 0);
  EXPECT_EQ(LightingSetup::Active(), day_);
  EXPECT_FALSE(Lamp(night_).activeSelf());

  // A turn lasts 2 seconds and ends when that time is reached, not after it: the first step of 2
  // goes from index 0 to 1, the next wraps from 1 back to 0.
  cycler->Advance(2);
  EXPECT_EQ(LightingSetup::Active(), night_);
  EXPECT_FALSE(Lamp(day_).activeSelf());
  EXPECT_TRUE(Lamp(night_).activeSelf());

  cycler->Advance(2);
  EXPECT_EQ(LightingSetup::Active(), day_);
  EXPECT_FALSE(Lamp(night_).activeSelf());
}

TEST_F(LightingSetupTest, CyclerAppliesTheFirstOnStartAndKeepsItWithoutATime) {
  auto* cycler = world().CreateObject("Lighting").AddComponent<LightingSetupCycler>();
  cycler->setups = {Handle<LightingSetup>(night_), Handle<LightingSetup>(day_)};
  // Zero means no turns at all, not a turn on every frame: after 300 frames the first in the list
  // is still active.
  cycler->seconds = 0;
  Frames(300);
  EXPECT_EQ(LightingSetup::Active(), night_);
  cycler->Show(5);  // out of range: nothing changes
  EXPECT_EQ(cycler->currentSetup(), 0);
}

}  // namespace
