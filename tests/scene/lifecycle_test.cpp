/*
 * Checks when the world calls component callbacks, in what order, and what destruction, switching
 * off and lookups by name do around a frame. Recorder components append to one shared list, which
 * tests clear between steps and compare as a whole sequence, so a missing, extra or misplaced call
 * fails. Other components carry a function that a test fills in, to change the world from inside a
 * callback. Named execution orders outlive a single world, so the fixture clears them on both
 * sides of each test. The last tests compare lookups by name with the objects expected after each
 * change.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/fields.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/world.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

// Shared by all recorders, whatever their type, because the order between components is what the
// tests compare. Tests clear it once setup calls are no longer of interest.
std::vector<std::string> calls;

// Records every callback with its name so tests can compare whole sequences.
template <int N>
struct Recorder : Component {
  // N is part of the type, so Recorder<1> and Recorder<2> can be given different execution orders
  // and searched for separately. The label for N = 2 is "R2".
  std::string label = "R" + std::to_string(N);
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
  void Update() override { calls.push_back(label + ".Update"); }
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Cleared after the base setup, so that callbacks from preparing the world do not appear in
    // the test's first comparison.
    calls.clear();
    ExecutionOrder::Clear();
  }
  void TearDown() override {
    WorldTest::TearDown();
    // Named orders are static state; left in place they would reorder components in later tests of
    // the same binary.
    ExecutionOrder::Clear();
  }
};

TEST_F(LifecycleTest, AddComponentOnActiveObjectAwakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
  auto& o = world().CreateObject("a");
  o.AddComponent<Recorder<1>>();
  EXPECT_EQ(calls, (std::vector<std::string>{"R1.Awake", "R1.OnEnable"}));
  calls.clear();
  // 0.02 s is long enough for one fixed step, so FixedUpdate appears once. Start comes before it,
  // not merely before Update.
  Frame(0.02);
  EXPECT_EQ(calls, (std::vector<std::string>{"R1.Start", "R1.FixedUpdate", "R1.Update", "R1.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
  auto& o = world().CreateObject("a");
  o.SetActive(false);
  o.AddComponent<Recorder<1>>();
  // A whole frame passes to show that waiting alone does not wake the component; only
  // SetActive(true) does, and it does so at once, with no frame in between.
  Frame();
  EXPECT_TRUE(calls.empty());
  o.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"R1.Awake", "R1.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingDoesNotAwakeAgain) {
  auto& parent = world().CreateObject("p");
  auto& child = world().CreateObject("c", &parent.transform());
  child.AddComponent<Recorder<1>>();
  // Drops the Awake and OnEnable of creation, so that a repeated Awake after reactivation would
  // stand out.
  calls.clear();
  parent.SetActive(false);
  // The child's own switch stays on; only its state in the hierarchy follows the parent. That is
  // why switching the parent on brings the child back without touching it.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"R1.OnDisable", "R1.OnEnable"}));
}

TEST_F(LifecycleTest, BatchCreatesInExecutionOrderThenSceneOrder) {
  // Orders are kept by registered name, so the type is registered first and its name used as the
  // key. With -10 it sorts ahead of the two recorders that have no order.
  ExecutionOrder::Set(ComponentRegistry::Register<Recorder<2>>("Second").name, -10);
  {
    // While the batch lives, Awake and OnEnable are held back; its destructor at the closing brace
    // sorts and runs them. The inner scope is therefore part of the test.
    World::LifecycleBatch batch(world());
    world().CreateObject("a").AddComponent<Recorder<1>>();
    world().CreateObject("b").AddComponent<Recorder<2>>();
    world().CreateObject("c").AddComponent<Recorder<3>>();
    EXPECT_TRUE(calls.empty());
  }
  // Objects were made as R1, R2, R3. R2 moves to the front, and the other two keep scene order.
  // Each component gets Awake and OnEnable together, before the next one's Awake.
  EXPECT_EQ(calls, (std::vector<std::string>{"R2.Awake", "R2.OnEnable", "R1.Awake", "R1.OnEnable", "R3.Awake",
                                             "R3.OnEnable"}));
  calls.clear();
  // 0.001 s is too short for a fixed step, so no FixedUpdate is expected. Each phase runs through
  // all the components before the next phase begins.
  Frame(0.001);
  EXPECT_EQ(calls, (std::vector<std::string>{"R2.Start", "R1.Start", "R3.Start", "R2.Update", "R1.Update",
                                             "R3.Update", "R2.LateUpdate", "R1.LateUpdate", "R3.LateUpdate"}));
}

// The order written at a type's registration sorts like a named one; a named one wins.
TEST_F(LifecycleTest, OrderGivenAtRegistrationSortsCreationAndANamedOrderOverridesIt) {
  // Static, so the type is registered once even when the test is repeated within one process.
  static const bool registered = RegisterComponent<Recorder<4>>("EarlyRecorder", -20);
  ASSERT_TRUE(registered);
  ExecutionOrder::Set(ComponentRegistry::Register<Recorder<2>>("Second").name, -10);
  // Replaces the registered -20 with -5, which puts R4 behind R2 at -10 but still ahead of R1. Had
  // the registered value won, R4 would come first.
  ExecutionOrder::Set("EarlyRecorder", -5);
  {
    World::LifecycleBatch batch(world());
    world().CreateObject("a").AddComponent<Recorder<1>>();
    world().CreateObject("b").AddComponent<Recorder<4>>();
    world().CreateObject("c").AddComponent<Recorder<2>>();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"R2.Awake", "R2.OnEnable", "R4.Awake", "R4.OnEnable", "R1.Awake",
                                             "R1.OnEnable"}));
  // Removes the named orders only. The -20 belongs to the registration and survives, so R4 now
  // precedes R2 although its object is made second.
  ExecutionOrder::Clear();
  calls.clear();
  {
    World::LifecycleBatch batch(world());
    world().CreateObject("d").AddComponent<Recorder<2>>();
    world().CreateObject("e").AddComponent<Recorder<4>>();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"R4.Awake", "R4.OnEnable", "R2.Awake", "R2.OnEnable"}))
      << "without the named entry the registered -20 puts R4 first";
}

TEST_F(LifecycleTest, NamedOrdersForTypesNobodyRegisteredAreReported) {
  ExecutionOrder::Set(ComponentRegistry::Register<Recorder<2>>("Second").name, -10);
  // Setting an order accepts a name that no registered type has. UnknownNames gives back just
  // those, leaving out "Second".
  ExecutionOrder::Set("FloorMangaer", -100);
  ExecutionOrder::Set("NoSuchComponent", 5);
  EXPECT_EQ(ExecutionOrder::UnknownNames(), (std::vector<std::string>{"FloorMangaer", "NoSuchComponent"}));
}

TEST_F(LifecycleTest, DeferredDestroyRunsAtEndOfFrameAndEmptiesHandles) {
  auto& o = world().CreateObject("a");
  auto* r = o.AddComponent<Recorder<1>>();
  Handle<GameObject> object(o);
  Handle<Recorder<1>> component(r);
  // Gets Start over with, so that the sequence compared later holds only the calls of the dying
  // frame.
  Frame(0.001);
  calls.clear();
  world().Destroy(o);
  // Destroy only marks the object. Until the end of the frame handles still reach it, and its
  // component takes part in Update and LateUpdate once more.
  EXPECT_TRUE(object);
  Frame(0.001);
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_EQ(calls, (std::vector<std::string>{"R1.Update", "R1.LateUpdate", "R1.OnDisable", "R1.OnDestroy"}));
  EXPECT_EQ(world().Find("a"), nullptr);
}

// What a component sees of the world while it is destroyed among the other destroys of
// its frame, all of which the frame sweeps away together.
struct DestroyWatcher : Component {
  std::function<void()> onDestroy;
  void OnDestroy() override {
    // Calling an empty std::function throws, so a watcher that was given nothing to do must pass
    // this by.
    if (onDestroy) onDestroy();
  }
};

TEST_F(LifecycleTest, ObjectsDestroyedInOneFrameGoTogetherAndTheDyingAreNeverFound) {
  auto& first = world().CreateObject("crowd");
  auto& second = world().CreateObject("crowd");
  auto& third = world().CreateObject("crowd");
  auto& bystander = world().CreateObject("bystander");
  auto& child = world().CreateObject("crowd", &bystander.transform());
  std::vector<std::string> seen;
  // Notes which "crowd" object Find gives at the moment of a destroy. "other" stands for
  // everything unexpected: null, or one of the two that are dying.
  const auto look = [&](const char* who) {
    const GameObject* found = world().Find("crowd");
    seen.push_back(std::string(who) + ": " + (found == &second ? "second" : found == &child ? "child" : "other"));
  };
  first.AddComponent<DestroyWatcher>()->onDestroy = [&] { look("first"); };
  // Destroying at once from inside the frame's destroys sweeps early; the rest go on.
  third.AddComponent<DestroyWatcher>()->onDestroy = [&] {
    look("third");
    // Takes the bystander's child along, which is also named "crowd". The look comes first, while
    // that child is still alive, and must give second because it was created earlier.
    world().DestroyImmediate(bystander);
  };
  Frame(0.001);
  world().Destroy(first);
  world().Destroy(third);
  Frame(0.001);
  EXPECT_EQ(seen, (std::vector<std::string>{"first: second", "third: second"}));
  EXPECT_EQ(world().Find("crowd"), &second);
  EXPECT_EQ(world().FindObjectsOfType<DestroyWatcher>().size(), 0u);
  // Five objects were made; first, third, the bystander and its child are gone, and only second is
  // left.
  EXPECT_EQ(world().RootObjects(), (std::vector<GameObject*>{&second}));
  EXPECT_EQ(world().objectCount(), 1u);
}

// Destroys, creates or switches off other objects from inside its Update.
struct Mutator : Component {
  std::function<void()> action;
  void Update() override {
    if (action) action();
  }
};

TEST_F(LifecycleTest, IterationSurvivesMutationFromInsideUpdate) {
  // Creation order matters: a updates first, so its action runs before b and c have had their
  // Update in that frame.
  auto& a = world().CreateObject("a");
  auto& b = world().CreateObject("b");
  auto& c = world().CreateObject("c");
  auto* m = a.AddComponent<Mutator>();
  b.AddComponent<Recorder<2>>();
  c.AddComponent<Recorder<3>>();
  // A frame without an action gets every Start done, so the later comparisons show only what the
  // mutation causes.
  Frame(0.001);
  calls.clear();
  m->action = [&] {
    world().DestroyImmediate(b);
    c.SetActive(false);
    world().CreateObject("d").AddComponent<Recorder<4>>();
    // Makes the action run once. The assignment destroys the closure now running, so it must stay
    // the last statement.
    m->action = nullptr;
  };
  Frame(0.001);
  // Neither b nor c gets its Update, though both were due later in the same walk. The new object
  // wakes at once, but its Start and Update wait for the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"R2.OnDisable", "R2.OnDestroy", "R3.OnDisable", "R4.Awake",
                                             "R4.OnEnable"}));
  calls.clear();
  Frame(0.001);
  EXPECT_EQ(calls, (std::vector<std::string>{"R4.Start", "R4.Update", "R4.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentSearchesOnChildrenAndAncestors) {
  auto& root = world().CreateObject("root");
  auto& mid = world().CreateObject("mid", &root.transform());
  auto& leaf = world().CreateObject("leaf", &mid.transform());
  auto* deep = leaf.AddComponent<Recorder<1>>();
  auto* top = root.AddComponent<Recorder<2>>();
  EXPECT_EQ(root.GetComponentInChildren<Recorder<1>>(), deep);
  EXPECT_EQ(leaf.GetComponentInParent<Recorder<2>>(), top);
  // Switching off the middle object hides the leaf below it from default searches, though the
  // leaf's own switch is on. Passing true finds it again.
  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Recorder<1>>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder<1>>(true), deep);
  EXPECT_EQ(world().FindObjectsOfType<Recorder<1>>().size(), 0u);
  EXPECT_EQ(world().FindObjectsOfType<Recorder<1>>(true).size(), 1u);
}

}  // namespace

namespace {

// Runs a whole frame from inside its own Update: the frame's Update list would be walked
// again while its outer walk is still going.
struct FrameInsideUpdate : Component {
  // World::Current() is the world already running this Update, so the call re-enters the same
  // list.
  void Update() override { World::Current().Tick(0.01); }
};

}  // namespace

#if RACE_DEBUG_CHECKS
TEST(LifecycleDeathTest, AListDispatchedFromInsideItsOwnDispatchStopsTheProgram) {
  // This style runs the binary anew for the child process instead of going on from a plain fork,
  // which is unreliable once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The whole setup sits inside the statement because only the child process runs it; the parent's
  // world stays untouched and just checks the message.
  EXPECT_DEATH(
      {
        World::Current().Reset();
        World::Current().CreateObject("a").AddComponent<FrameInsideUpdate>();
        World::Current().Tick(0.01);
      },
      "dispatched again during its own dispatch");
}
#endif

namespace {

// The pilot looks for several buttons by name every frame, in one walk: each name must come
// out as Find of that name alone would give it.
TEST_F(LifecycleTest, FindingSeveralNamesAtOnceGivesWhatEachFindGives) {
  GameObject& hidden = world().CreateObject("Go");
  // The earliest "Go" is inactive and must be passed over. The third one, made below, must lose to
  // the second, so both halves of the rule are tried.
  hidden.SetActive(false);
  GameObject& go = world().CreateObject("Go");
  world().CreateObject("Go");
  GameObject& parent = world().CreateObject("Panel");
  world().CreateObject("Retry", &parent.transform());
  parent.SetActive(false);
  GameObject& search = world().CreateObject("Search");
  // "Go" is asked for twice, and both places must be filled. "Retry" sits under a switched-off
  // parent and "Missing" does not exist, so both give null without shifting the others.
  const std::array<std::string_view, 5> names{"Search", "Go", "Retry", "Missing", "Go"};
  const std::vector<GameObject*> found = world().Find(names);
  ASSERT_EQ(found.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(found[i], world().Find(names[i])) << names[i];
  // Fixed expectations as well, since the loop above would also pass if both forms of Find were
  // wrong in the same way.
  EXPECT_EQ(found[0], &search);
  EXPECT_EQ(found[1], &go);
  EXPECT_EQ(found[2], nullptr);
}

// Lookups by name read lists kept per name: whatever renames, switches and destructions do,
// Find gives the first active object of that name in creation order.
TEST_F(LifecycleTest, FindFollowsRenamesAndDestructionsInCreationOrder) {
  GameObject& first = world().CreateObject("a");
  GameObject& second = world().CreateObject("b");
  GameObject& third = world().CreateObject("a");
  // The object expected for "b" at each step, read after the step (one is made by it).
  GameObject* const firstB = &second;
  // Stays null until the last step makes an object. The table holds the address of this pointer,
  // not its value, because the table is built before that object exists.
  GameObject* laterB = nullptr;
  const struct {
    const char* change;
    std::function<void()> apply;
    GameObject* foundA;
    GameObject* const* foundB;
  } steps[] = {
      {"as made", [] {}, &first, &firstB},
      {"the first a is renamed", [&] { first.SetName("c"); }, &third, &firstB},
      {"the b becomes an a, ahead of the third", [&] { second.SetName("a"); }, &second, &laterB},
      {"the first comes back, ahead of all", [&] { first.SetName("a"); }, &first, &laterB},
      {"the first is switched off", [&] { first.SetActive(false); }, &second, &laterB},
      {"the second is destroyed", [&] { world().DestroyImmediate(second); }, &third, &laterB},
      {"a new b is made", [&] { laterB = &world().CreateObject("b"); }, &third, &laterB},
  };
  // The steps build on one another. What counts is when an object was created, not when it got its
  // name: second becomes an "a" after third did, yet is found before it.
  for (const auto& step : steps) {
    step.apply();
    EXPECT_EQ(world().Find("a"), step.foundA) << step.change;
    EXPECT_EQ(world().Find("b"), *step.foundB) << step.change;
  }
  // The first object carried this name for a while; no entry may remain after it was renamed back.
  EXPECT_EQ(world().Find("c"), nullptr);
}

// The pilot keeps what a lookup by name found until the count of such changes moves: every
// change that can alter what Find gives must move it.
TEST_F(LifecycleTest, EveryChangeThatAltersWhatFindGivesIsCounted) {
  GameObject& panel = world().CreateObject("Panel");
  GameObject& go = world().CreateObject("Go", &panel.transform());
  GameObject& loose = world().CreateObject("Loose");
  GameObject& off = world().CreateObject("Off");
  off.SetActive(false);
  // Each change starts from the state the previous one left. The uncounted ones alter nothing Find
  // could give: the name is already the same, or the child was already hidden by its parent.
  const struct {
    const char* change;
    std::function<void()> apply;
    bool counted;
  } changes[] = {
      {"an object is made", [] { world().CreateObject("Go"); }, true},
      {"an object is renamed", [&] { loose.SetName("Retry"); }, true},
      {"it is given the name it has", [&] { loose.SetName("Retry"); }, false},
      {"a parent is switched off", [&] { panel.SetActive(false); }, true},
      {"a child of a switched-off parent is switched off", [&] { go.SetActive(false); }, false},
      {"the parent is switched on, the child stays off", [&] { panel.SetActive(true); }, true},
      {"the child is switched on", [&] { go.SetActive(true); }, true},
      {"an object moves under a switched-off parent", [&] { loose.transform().SetParent(&off.transform(), false); },
       true},
      {"an object is destroyed", [&] { world().DestroyImmediate(panel); }, true},
  };
  for (const auto& c : changes) {
    // The count is static, not held by a world. The check asks only whether it moved, so one
    // change may move it by more than one.
    const uint64_t before = GameObject::findChanges();
    c.apply();
    EXPECT_EQ(GameObject::findChanges() != before, c.counted) << c.change;
  }
}

}  // namespace
