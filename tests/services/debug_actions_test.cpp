/*
 * Exercises named debug actions: callbacks subscribe to an exact name or to a family ending in a
 * colon, and Run reports whether some listener took the name. The subscriptions are static, so the
 * fixture clears them around each test as well as resetting the world.
 */
#include "platform/services/debug_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/world_fixture.h"

namespace engine {
namespace {

struct Listener : Component {};

class DebugActionsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    DebugActions::ClearForTests();
  }
  void TearDown() override {
    DebugActions::ClearForTests();
    WorldTest::TearDown();
  }
  std::vector<std::string> calls;
};

TEST_F(DebugActionsTest, ExactNamesAndFamiliesReceiveTheirArgumentInSubscriptionOrder) {
  // An exact name gets an empty argument, hence "win[]"; the family "tap:" gets what follows its
  // colon, so "tap:Play Button" gives "tap[Play Button]".
  DebugActions::OnUnowned("win", [&](std::string_view arg) { calls.push_back("win[" + std::string(arg) + "]"); });
  DebugActions::OnUnowned("tap:", [&](std::string_view arg) { calls.push_back("tap[" + std::string(arg) + "]"); });
  DebugActions::OnUnowned("win", [&](std::string_view) { calls.push_back("win again"); });

  EXPECT_TRUE(DebugActions::Run("win"));
  EXPECT_TRUE(DebugActions::Run("tap:Play Button"));
  // An exact name must match whole, and a family needs its colon, so neither "winner" nor "tap"
  // finds a listener.
  EXPECT_FALSE(DebugActions::Run("winner"));
  EXPECT_FALSE(DebugActions::Run("tap"));
  EXPECT_TRUE(DebugActions::Has("tap:"));
  EXPECT_FALSE(DebugActions::Has("tap:Play Button")) << "a family's member is not a subscription";
  EXPECT_FALSE(DebugActions::Has("tap"));
  EXPECT_EQ(calls, (std::vector<std::string>{"win[]", "win again", "tap[Play Button]"}));
}

TEST_F(DebugActionsTest, ListenersOfDestroyedOwnersAreSkipped) {
  GameObject& object = world().CreateObject("Owner");
  auto* owner = object.AddComponent<Listener>();
  DebugActions::On("lose", *owner, [&](std::string_view) { calls.push_back("owned"); });
  EXPECT_TRUE(DebugActions::Run("lose"));
  EXPECT_TRUE(DebugActions::Has("lose"));

  world().DestroyImmediate(object);
  EXPECT_FALSE(DebugActions::Has("lose"));
  EXPECT_FALSE(DebugActions::Run("lose"));
  EXPECT_EQ(calls, (std::vector<std::string>{"owned"}));
}

TEST_F(DebugActionsTest, AListenerMaySubscribeAnotherWhileRunning) {
  DebugActions::OnUnowned("draw", [&](std::string_view) {
    calls.push_back("first");
    // Subscribed in the middle of a run, this one waits for the next Run. The second run therefore
    // gives "first" then "added", though it also subscribes a further listener.
    DebugActions::OnUnowned("draw", [&](std::string_view) { calls.push_back("added"); });
  });
  DebugActions::Run("draw");
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  DebugActions::Run("draw");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

}  // namespace
}  // namespace engine
