/*
 * Exercises the object pool's cycle of returning an object and taking it back by name, and what
 * becomes of kept objects when the world destroys them. The pool is reached through static calls,
 * so its contents are shared between tests and the fixture empties it around each one.
 */
#include <gtest/gtest.h>

#include "platform/pool/object_pool.h"
#include "platform/scene/game_object.h"
#include "scene/world_fixture.h"

namespace {

using engine::ObjectPool;

class ObjectPoolTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ObjectPool::Clear();
  }
  void TearDown() override {
    // Empties the pool while the world that owns the objects is still up.
    ObjectPool::Clear();
    WorldTest::TearDown();
  }
};

TEST_F(ObjectPoolTest, TakenBackObjectIsSwitchedOffAndHandedOutAgain) {
  engine::GameObject& coin = world().CreateObject("Coin");
  ObjectPool::Return(coin);
  EXPECT_FALSE(coin.activeSelf());
  EXPECT_EQ(ObjectPool::keptCount(), 1);
  EXPECT_EQ(ObjectPool::Take("Coin"), &coin);
  EXPECT_TRUE(coin.activeSelf());
  EXPECT_EQ(ObjectPool::keptCount(), 0);
  // The object was handed out above, so the pool must not give it to a second taker.
  EXPECT_EQ(ObjectPool::Take("Coin"), nullptr);
}

TEST_F(ObjectPoolTest, ReturningTwiceKeepsItOnce) {
  engine::GameObject& coin = world().CreateObject("Coin");
  ObjectPool::Return(coin);
  // A second entry would let two callers take the same coin.
  ObjectPool::Return(coin);
  EXPECT_EQ(ObjectPool::keptCount(), 1);
  EXPECT_EQ(ObjectPool::Take("Coin"), &coin);
  EXPECT_EQ(ObjectPool::Take("Coin"), nullptr);
}

TEST_F(ObjectPoolTest, TakeFindsByName) {
  engine::GameObject& coin = world().CreateObject("Coin");
  engine::GameObject& gem = world().CreateObject("Gem");
  ObjectPool::Return(coin);
  ObjectPool::Return(gem);
  EXPECT_EQ(ObjectPool::Take("Nothing"), nullptr);
  EXPECT_EQ(ObjectPool::Take("Gem"), &gem);
  EXPECT_FALSE(coin.activeSelf()) << "the other kept object stays switched off";
}

TEST_F(ObjectPoolTest, ObjectDestroyedWhileKeptIsForgotten) {
  engine::GameObject& coin = world().CreateObject("Coin");
  ObjectPool::Return(coin);
  // The pool must drop its entry here, or Take would return a dangling pointer.
  world().DestroyImmediate(coin);
  EXPECT_EQ(ObjectPool::keptCount(), 0);
  EXPECT_EQ(ObjectPool::Take("Coin"), nullptr);
}

TEST_F(ObjectPoolTest, SceneResetTakesKeptObjectsWithIt) {
  ObjectPool::Return(world().CreateObject("Coin"));
  world().Reset();
  EXPECT_EQ(ObjectPool::Take("Coin"), nullptr);
}

TEST_F(ObjectPoolTest, ObjectBeingDestroyedIsLetGo) {
  engine::GameObject& coin = world().CreateObject("Coin");
  world().Destroy(coin);
  // The coin is already marked for destruction, so keeping it would hand out an object about to
  // vanish.
  ObjectPool::Return(coin);
  EXPECT_EQ(ObjectPool::keptCount(), 0);
  Frame();
  EXPECT_EQ(ObjectPool::Take("Coin"), nullptr);
}

}  // namespace
