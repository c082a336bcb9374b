/*
 * Checks how MatchEvents delivers an event to callbacks that are each tied to an owning component.
 * Delivery follows subscription order, and destroying an owner's object ends its callback with no
 * unsubscribe call. Both tests log calls into a local list and compare it after raising.
 */
#include "match/match_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "scene/world_fixture.h"

namespace game {
namespace {

// Has no behaviour; it only gives a subscription an owner whose lifetime the test controls.
struct MatchEventsListener : engine::Component {};

class MatchEventsTest : public WorldTest {};

TEST_F(MatchEventsTest, ListenersHearEachEventInSubscriptionOrderAndAGoneOwnerNoMore) {
  MatchEvents events;
  std::vector<std::string> heard;
  auto* first = world().CreateObject("a").AddComponent<MatchEventsListener>();
  auto* second = world().CreateObject("b").AddComponent<MatchEventsListener>();
  events.Subscribe(*first, [&](const MatchEvent& e) { heard.push_back("first " + std::to_string(e.team)); });
  events.Subscribe(*second, [&](const MatchEvent& e) { heard.push_back("second " + std::to_string(e.team)); });
  events.Raise({MatchEventKind::ThrownUp, 2});
  world().DestroyImmediate(first->gameObject());
  events.Raise({MatchEventKind::ThrownUp, 0});
  EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "second 2", "second 0"}));
}

// A listener may destroy one heard after it, or subscribe another, during a raise.
TEST_F(MatchEventsTest, AListenerThatDestroysOrSubscribesDuringARaiseIsSafe) {
  MatchEvents events;
  std::vector<std::string> heard;
  auto* owner = world().CreateObject("a").AddComponent<MatchEventsListener>();
  auto* doomed = world().CreateObject("b").AddComponent<MatchEventsListener>();
  events.Subscribe(*owner, [&](const MatchEvent&) {
    heard.push_back("owner");
    // Doubles as a run-once guard: once null, later raises skip the destroying and subscribing.
    if (doomed) {
      world().DestroyImmediate(doomed->gameObject());
      doomed = nullptr;
      // Enough of them to move the list.
      for (int i = 0; i < 16; ++i) events.Subscribe(*owner, [&](const MatchEvent&) { heard.push_back("late"); });
    }
  });
  // Subscribed after the owner's callback, so it is still waiting its turn when its object is
  // destroyed.
  events.Subscribe(*doomed, [&](const MatchEvent&) { heard.push_back("doomed"); });
  events.Raise({MatchEventKind::PusherJoined, 0});
  // Callbacks added during a raise wait for the next one.
  EXPECT_EQ(heard, std::vector<std::string>{"owner"});
  heard.clear();
  events.Raise({MatchEventKind::PusherJoined, 0});
  // One "owner" plus 16 "late" makes 17.
  EXPECT_EQ(heard.size(), 17u);
}

}  // namespace
}  // namespace game
