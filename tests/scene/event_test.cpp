/*
 * Checks events, whose listeners may belong to a component, and the helper that keeps a single
 * holder for each component type. Listeners run in the order they subscribed, and destroying an
 * owner drops its listeners, even in the middle of a call. The singleton tests add components that
 * claim their place in Awake and release it in OnDestroy, then check who holds it after a frame or
 * a destroy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/event.h"
#include "platform/scene/singleton.h"
#include "platform/scene/world.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

// Has no behaviour of its own; it only serves as an owner whose destruction ends a subscription.
struct Listener : Component {};

class EventTest : public WorldTest {};

TEST_F(EventTest, ListenersRunInSubscriptionOrderAndDestroyedOwnersAreSkipped) {
  Event event;
  std::vector<std::string> calls;
  auto* first = world().CreateObject("a").AddComponent<Listener>();
  auto* second = world().CreateObject("b").AddComponent<Listener>();
  event.Subscribe(*first, [&] { calls.push_back("first"); });
  event.Subscribe(*second, [&] { calls.push_back("second"); });
  event.SubscribeUnowned([&] { calls.push_back("free"); });
  event.Invoke();
  world().DestroyImmediate(first->gameObject());
  event.Invoke();
  // The first call reaches all three; the second skips the destroyed owner, but the listener
  // without an owner still runs.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "free", "second", "free"}));
  EXPECT_EQ(event.listenerCount(), 2u);
}

TEST_F(EventTest, ListenerDestroyingALaterListenerDuringInvokeStopsItsCall) {
  Event event;
  std::vector<std::string> calls;
  auto* killer = world().CreateObject("a").AddComponent<Listener>();
  auto* victim = world().CreateObject("b").AddComponent<Listener>();
  event.Subscribe(*killer, [&] {
    calls.push_back("killer");
    world().DestroyImmediate(victim->gameObject());
    // The list grows while it is being run, and the newcomer must not join the call already under
    // way.
    event.SubscribeUnowned([&] { calls.push_back("late"); });
  });
  // Subscribed after the killer, so its turn would come once its owner is already gone.
  event.Subscribe(*victim, [&] { calls.push_back("victim"); });
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));  // late joiners wait for the next call
}

TEST_F(EventTest, UnsubscribeRemovesEveryListenerOfThatOwner) {
  Event event;
  int calls = 0;
  auto* owner = world().CreateObject("a").AddComponent<Listener>();
  event.Subscribe(*owner, [&] { ++calls; });
  event.Subscribe(*owner, [&] { ++calls; });
  event.Unsubscribe(*owner);
  event.Invoke();
  EXPECT_EQ(calls, 0);
}

// Singleton helper ----------------------------------------------------------------------

struct Hub : Component {
  bool claimed = false;
  void Awake() override { claimed = Singleton<Hub>::Claim(*this); }
  // Runs for a refused second Hub too, so releasing must leave the place alone unless this one
  // holds it.
  void OnDestroy() override { Singleton<Hub>::Release(*this); }
};

// A type of its own, so its place is separate from Hub's. A second one gives up the claim, but its
// object stays.
struct QuietHub : Component {
  void Awake() override { Singleton<QuietHub>::Claim(*this, /*keepObjectWhenSecond=*/true); }
  void OnDestroy() override { Singleton<QuietHub>::Release(*this); }
};

TEST_F(EventTest, SecondSingletonDestroysItsOwnObject) {
  auto* first = world().CreateObject("first").AddComponent<Hub>();
  auto& secondObject = world().CreateObject("second");
  auto* second = secondObject.AddComponent<Hub>();
  EXPECT_TRUE(first->claimed);
  EXPECT_FALSE(second->claimed);
  // The refused object still exists here and goes during the frame, so a handle is taken to ask
  // about it afterwards.
  Handle<GameObject> secondHandle(secondObject);
  Frame();
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(Singleton<Hub>::Get(), first);
}

TEST_F(EventTest, SecondSingletonThatKeepsItsObjectSimplyDoesNotTakeOver) {
  auto* first = world().CreateObject("first").AddComponent<QuietHub>();
  auto& secondObject = world().CreateObject("second");
  secondObject.AddComponent<QuietHub>();
  Handle<GameObject> secondHandle(secondObject);
  Frame();
  EXPECT_TRUE(secondHandle);
  EXPECT_EQ(Singleton<QuietHub>::Get(), first);
}

TEST_F(EventTest, GetOrCreateMakesANamedObjectOnceAndEmptiesAfterItsDeath) {
  Hub* made = Singleton<Hub>::GetOrCreate("Hub");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "Hub");
  EXPECT_EQ(Singleton<Hub>::GetOrCreate("Hub"), made);
  world().DestroyImmediate(made->gameObject());
  // Destroying the object ran OnDestroy, which released the place, so no stale pointer is
  // returned.
  EXPECT_EQ(Singleton<Hub>::Get(), nullptr);
}

}  // namespace
