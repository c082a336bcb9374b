/*
 * Checks that a visibility listener runs only when the visible state really flips, and no longer
 * once its component is destroyed. Visibility and its listeners are static state that outlives a
 * test, so the fixture puts both back before the world is reset.
 */
#include "platform/services/app_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/world_fixture.h"

namespace engine {
namespace {

struct Pauser : Component {};

class AppEventsTest : public WorldTest {
 protected:
  void TearDown() override {
    AppEvents::SetVisible(true);
    AppEvents::visibilityChanged().Clear();
    WorldTest::TearDown();
  }
};

TEST_F(AppEventsTest, RaisedOnlyWhenVisibilityChangesAndNotForDestroyedListeners) {
  auto* pauser = world().CreateObject("Pauser").AddComponent<Pauser>();
  std::vector<bool> seen;
  AppEvents::visibilityChanged().Subscribe(*pauser, [&] { seen.push_back(AppEvents::isVisible()); });

  ASSERT_TRUE(AppEvents::isVisible());
  // Already visible, so this call must stay silent.
  AppEvents::SetVisible(true);
  AppEvents::SetVisible(false);
  AppEvents::SetVisible(false);
  AppEvents::SetVisible(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  world().DestroyImmediate(pauser->gameObject());
  AppEvents::SetVisible(false);
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace engine
