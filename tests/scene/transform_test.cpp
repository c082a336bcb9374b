/*
 * Checks how transforms combine along a hierarchy, how moves through placement handles behave, and
 * how scenes are loaded and torn down. The transform tests build small chains, change one link and
 * compare world values, either with numbers worked out by hand or with a fresh chain given the
 * same local values. The handle tests follow when a move is done, when it is declined and when the
 * handle no longer leads anywhere. The scene tests install a small loader and look at what remains
 * after the frame that carries out a load.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/scene/world.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

constexpr float kTransformTolerance = 1e-4f;

void ExpectNearPosition(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTransformTolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y, expected.y, kTransformTolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.z, expected.z, kTransformTolerance) << actual << " vs " << expected;
}

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// ignored. For unit quaternions its size reaches 1 only when the rotations agree.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  EXPECT_GT(std::abs(Quaternion::Dot(a, b)), 1 - 1e-5f) << a << " vs " << b;
}

class TransformTest : public WorldTest {
 protected:
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return world().CreateObject(name, parent).transform();
  }
};

TEST_F(TransformTest, ChildWorldPoseComposesParentTranslationRotationAndScale) {
  Transform& parent = Make("p");
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  Transform& child = Make("c", &parent);
  // The point is scaled, turned, then moved: (0,0,1) becomes (0,0,2), the yaw takes it to (2,0,0),
  // and adding (1,2,3) gives (3,2,3).
  child.SetLocalPosition({0, 0, 1});
  ExpectNearPosition(child.position(), {3, 2, 3});  // forward of a 90° yaw is +x, scaled by 2
  ExpectNearPosition(child.forward(), {1, 0, 0});
  ExpectNearPosition(child.lossyScale(), {2, 2, 2});
  ExpectNearPosition(parent.InverseTransformPoint(child.position()), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValuesAsAsked) {
  Transform& parent = Make("p");
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Quaternion::Euler(0, 45, 0));
  // Uneven on purpose: a parent that is moved, turned and stretched leaves no term of the
  // conversion that could be forgotten unnoticed.
  parent.SetLocalScale({2, 1, 1});

  Transform& kept = Make("kept");
  kept.SetPosition({1, 2, 3});
  kept.SetRotation(Quaternion::Euler(10, 20, 30));
  kept.SetParent(&parent, true);
  // Only position and rotation are compared. A turned child under an uneven scale is sheared,
  // which a plain scale vector cannot express exactly.
  ExpectNearPosition(kept.position(), {1, 2, 3});
  ExpectSameRotation(kept.rotation(), Quaternion::Euler(10, 20, 30));

  Transform& local = Make("local");
  local.SetPosition({1, 2, 3});
  // The local numbers stay, so the same (1,2,3) is now read in the parent's space and the world
  // position changes.
  local.SetParent(&parent, false);
  ExpectNearPosition(local.localPosition(), {1, 2, 3});
  ExpectNearPosition(local.position(), parent.TransformPoint({1, 2, 3}));

  kept.SetParent(nullptr, true);
  ExpectNearPosition(kept.position(), {1, 2, 3});
}

TEST_F(TransformTest, SetParentRefusesCycles) {
  Transform& a = Make("a");
  Transform& b = Make("b", &a);
  // b is already below a, so this would close a loop. The call changes nothing: a remains a root
  // and b keeps its parent.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

TEST_F(TransformTest, SiblingOrderAndFirstSibling) {
  Transform& parent = Make("p");
  Transform& a = Make("a", &parent);
  Transform& b = Make("b", &parent);
  Transform& c = Make("c", &parent);
  // The order goes from a, b, c to c, a, b; the others move back by one and keep their own order.
  c.SetAsFirstSibling();
  EXPECT_EQ(&parent.GetChild(0), &c);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  EXPECT_EQ(b.GetSiblingIndex(), 2);
  // An index past the end means the last place, giving c, b, a.
  a.SetSiblingIndex(99);
  EXPECT_EQ(&parent.GetChild(2), &a);
  EXPECT_EQ(parent.Find("b"), &b);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
  Transform& t = Make("t");
  t.SetPosition({1, 1, 1});
  // The way to the target is (3,0,4), of length 5, so forward is (0.6, 0, 0.8). It is level, which
  // lets up stay exactly (0,1,0).
  t.LookAt(Vector3{4, 1, 5});
  ExpectNearPosition(t.forward(), Vector3{3, 0, 4}.normalized());
  ExpectNearPosition(t.up(), {0, 1, 0});
  const Quaternion before = t.rotation();
  t.LookAt(t.position());  // nothing to look at: keep the rotation
  ExpectSameRotation(t.rotation(), before);
}

TEST_F(TransformTest, DirectionsIgnoreScaleWhileVectorsAndPointsDoNot) {
  Transform& t = Make("t");
  t.SetLocalScale({2, 3, 4});
  t.SetRotation(Quaternion::Euler(0, 0, 90));
  ExpectNearPosition(t.TransformDirection({1, 0, 0}), {0, 1, 0});
  // Scale comes before rotation: x is stretched by 2 and then turned onto y. In the other order
  // the y scale of 3 would apply.
  ExpectNearPosition(t.TransformVector({1, 0, 0}), {0, 2, 0});
  ExpectNearPosition(t.InverseTransformVector(t.TransformVector({1, 2, 3})), {1, 2, 3});
  ExpectNearPosition(t.InverseTransformDirection(t.TransformDirection({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, MovingAParentMovesTheChangeStampOfItsChildren) {
  Transform& parent = Make("p");
  Transform& child = Make("c", &parent);
  // The child's own local values are not touched below, yet its world pose changes, so anyone who
  // keeps results by the stamp needs it to move.
  const uint64_t before = child.changeStamp();
  parent.SetPosition({0, 1, 0});
  EXPECT_NE(child.changeStamp(), before);
  ExpectNearPosition(child.position(), {0, 1, 0});
}

// A child's world rotation, scale and inverse are kept between reads: after any change up
// its chain, a read must give what a chain built afresh with the same local values gives.
TEST_F(TransformTest, WorldValuesReadBeforeAChangeUpTheChainFollowIt) {
  Transform& grand = Make("g");
  Transform& parent = Make("p", &grand);
  Transform& child = Make("c", &parent);
  // Has a turn and an uneven scale of its own, so going under it changes every world value of the
  // chain.
  Transform& elsewhere = Make("e");
  elsewhere.SetLocalRotation(Quaternion::Euler(10, 0, 0));
  elsewhere.SetLocalScale({1, 3, 1});
  child.SetLocalPosition({0, 0, 1});
  child.SetLocalRotation(Quaternion::Euler(0, 0, 30));
  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"the grandparent turns", [&] { grand.SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
      {"the grandparent grows", [&] { grand.SetLocalScale({2, 1, 1}); }},
      {"the parent moves", [&] { parent.SetLocalPosition({4, 0, 0}); }},
      {"the parent is placed in the world", [&] { parent.SetPosition({1, 2, 3}); }},
      {"the child turns", [&] { child.SetRotation(Quaternion::Euler(0, 45, 0)); }},
      {"the parent goes under another", [&] { parent.SetParent(&elsewhere, false); }},
      {"the child moves to the root", [&] { child.SetParent(nullptr, false); }},
      {"the child goes back under the parent", [&] { child.SetParent(&parent, false); }},
  };
  // The changes pile up on one chain. The three reads before each change fill the kept values;
  // without them a value that failed to follow could not be told from one worked out for the first
  // time.
  for (const auto& c : changes) {
    (void)child.rotation();
    (void)child.lossyScale();
    (void)child.InverseTransformPoint({1, 1, 1});
    c.apply();
    // The same local values, on transforms never read before.
    Transform* fresh = nullptr;
    // Copies the chain from the top down, since each copy needs its parent first. It is never
    // deeper than three; at the step where the child is a root, the two upper entries are null and
    // skipped.
    for (const Transform* t : {child.parent() ? child.parent()->parent() : nullptr, child.parent(), &child}) {
      if (!t) continue;
      Transform& copy = Make("copy", fresh);
      copy.SetLocalPosition(t->localPosition());
      copy.SetLocalRotation(t->localRotation());
      copy.SetLocalScale(t->localScale());
      fresh = &copy;
    }
    ExpectSameRotation(child.rotation(), fresh->rotation());
    ExpectNearPosition(child.lossyScale(), fresh->lossyScale());
    ExpectNearPosition(child.InverseTransformPoint({1, 1, 1}), fresh->InverseTransformPoint({1, 1, 1}));
    // The helpers' messages do not say which change was at work, so the loop stops at the first
    // failure and names it.
    if (HasFailure()) FAIL() << c.change;
  }
}

TEST_F(TransformTest, APositionReadBeforeTheMatrixIsTheMatrixTranslationToTheBit) {
  Transform& root = Make("r");
  Transform& parent = Make("p", &root);
  Transform& child = Make("c", &parent);
  root.SetLocalRotation(Quaternion::Euler(0, 33, 0));
  root.SetLocalScale({2, 2, 2});
  parent.SetLocalPosition({1.1f, -0.3f, 7});
  parent.SetLocalRotation(Quaternion::Euler(15, 0, 40));
  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"the child moves", [&] { child.SetLocalPosition({0.7f, 0.01f, -2}); }},
      {"the child turns, which leaves its position", [&] { child.SetLocalRotation(Quaternion::Euler(5, 6, 7)); }},
      {"the parent moves", [&] { parent.SetLocalPosition({-4, 0.5f, 0.25f}); }},
      {"the root turns and shrinks", [&] {
         root.SetLocalRotation(Quaternion::Euler(80, 10, 0));
         root.SetLocalScale({0.5f, 3, 1});
       }},
      {"the root moves", [&] { root.SetLocalPosition({100, -20, 3}); }},
  };
  // One change at a time, then all three levels are read: a change at the root has to reach the
  // child's position even though the child was not touched.
  for (const auto& c : changes) {
    c.apply();
    for (Transform* t : {&root, &parent, &child}) {
      // Must be read before the matrix is asked for, because a position taken after it would not
      // show whether the early answer agrees.
      const Vector3 early = t->position();
      const Vector3 whole = t->localToWorldMatrix().GetPosition();
      // Compared as bytes, which is stricter than ==: it tells 0 from -0 and allows no tolerance.
      EXPECT_EQ(std::memcmp(&early, &whole, sizeof early), 0) << c.change << ": " << t->name();
      EXPECT_EQ(t->position(), whole);
    }
  }
}

// Moves through a placement handle ----------------------------------------------------

TEST_F(TransformTest, AMoveThroughThePlacementHandleIsAMoveOfTheTransform) {
  Transform& t = Make("t");
  const uint64_t before = t.changeStamp();
  // The last argument chooses the space: true places in the world, false sets the local position.
  // For a transform without a parent the two are the same.
  ASSERT_EQ(Transform::MoveThrough(t.placementHandle(), {1, 2, 3}, true), Transform::Move::Done);
  ExpectNearPosition(t.localPosition(), {1, 2, 3});
  ExpectNearPosition(t.position(), {1, 2, 3});
  EXPECT_NE(t.changeStamp(), before);
  // Shows that the matrix follows as well, not just the stored position: (1,0,0) plus the move
  // gives (2,2,3).
  ExpectNearPosition(t.TransformPoint({1, 0, 0}), {2, 2, 3});
}

// Anything in a hierarchy needs the transform itself, and that follows the hierarchy as
// it changes.
TEST_F(TransformTest, AMoveThroughTheHandleDeclinesWhereTheHierarchyNeedsTheTransform) {
  struct Case {
    const char* name;
    std::function<Transform&()> arrange;  // the transform moved
    // The results expected from a move in world space and from one in local space, in that order.
    Transform::Move world, local;
  };
  using M = Transform::Move;
  // Each lambda names Transform& as its return type; left to deduction it would return a Transform
  // by value. With a child both moves are declined. With only a parent the local one still goes
  // through, since a local position does not depend on the parent.
  const std::vector<Case> cases = {
      {"loose", [this]() -> Transform& { return Make("t"); }, M::Done, M::Done},
      {"with a child",
       [this]() -> Transform& {
         Transform& t = Make("t");
         Make("c", &t);
         return t;
       },
       M::NeedsTransform, M::NeedsTransform},
      {"its child moved elsewhere",
       [this]() -> Transform& {
         Transform& t = Make("t");
         // Once the child has left, the transform counts as loose again. The answer follows the
         // present hierarchy, not what it once was.
         Make("c", &t).SetParent(&Make("other"));
         return t;
       },
       M::Done, M::Done},
      {"its child destroyed",
       [this]() -> Transform& {
         Transform& t = Make("t");
         world().DestroyImmediate(Make("c", &t).gameObject());
         return t;
       },
       M::Done, M::Done},
      {"with a parent", [this]() -> Transform& { return Make("t", &Make("p")); }, M::NeedsTransform,
       M::Done},
      {"taken from its parent",
       [this]() -> Transform& {
         Transform& t = Make("t", &Make("p"));
         t.SetParent(nullptr);
         return t;
       },
       M::Done, M::Done},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = c.arrange();
    // Kept to show that a declined move leaves the position as it was, instead of moving halfway
    // and then giving up.
    const Vector3 before = t.localPosition();
    const M world = Transform::MoveThrough(t.placementHandle(), {5, 0, 0}, true);
    EXPECT_EQ(world, c.world);
    if (world != M::Done) ExpectNearPosition(t.localPosition(), before);
    // Runs on the same transform after the world move, whichever way that one ended.
    EXPECT_EQ(Transform::MoveThrough(t.placementHandle(), {6, 0, 0}, false), c.local);
  }
}

TEST_F(TransformTest, APlacementHandleReadsGoneOnceItsObjectIsDestroyed) {
  Transform& deferred = Make("deferred");
  Transform& child = Make("child", &deferred);
  // Handles are taken while the transforms exist; after the destroy there is nothing left to ask
  // for them.
  const PlacementHandle deferredHandle = deferred.placementHandle();
  const PlacementHandle childHandle = child.placementHandle();
  world().Destroy(deferred.gameObject());
  Frame();
  EXPECT_EQ(Transform::MoveThrough(deferredHandle, {1, 0, 0}, false), Transform::Move::Gone);
  // Only the parent was destroyed by name; the child went with it, and its handle must notice as
  // well.
  EXPECT_EQ(Transform::MoveThrough(childHandle, {1, 0, 0}, false), Transform::Move::Gone);

  Transform& immediate = Make("immediate");
  const PlacementHandle immediateHandle = immediate.placementHandle();
  world().DestroyImmediate(immediate.gameObject());
  EXPECT_EQ(Transform::MoveThrough(immediateHandle, {1, 0, 0}, false), Transform::Move::Gone)
      << "from the destroy on, even while the transform's memory is still held";

  // Newcomers take the freed placements; the old handles must not reach them.
  Transform& newcomer = Make("newcomer");
  // Three placements were freed, so three transforms are made to take them up.
  Make("another");
  Make("third");
  for (PlacementHandle stale : {deferredHandle, childHandle, immediateHandle})
    EXPECT_EQ(Transform::MoveThrough(stale, {9, 9, 9}, false), Transform::Move::Gone);
  // If a stale handle had reached the new transform, its position would read (9,9,9).
  ExpectNearPosition(newcomer.localPosition(), {0, 0, 0});
  // A handle that never belonged to a transform gives the same answer as one whose transform is
  // gone.
  EXPECT_EQ(Transform::MoveThrough(PlacementHandle{}, {1, 0, 0}, false), Transform::Move::Gone);
}

// Scene loads -------------------------------------------------------------------------

struct Marker : Component {};

class SceneLoadTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The loader makes one marked object named after the index, so tests can tell which scene is
    // in place. An empty optional means success, which is why the tests assert that LoadSceneNow
    // gives false.
    world().SetSceneLoader(
        [](int index) -> std::optional<std::string> {
          auto& o = World::Current().CreateObject("scene" + std::to_string(index));
          o.AddComponent<Marker>();
          return std::nullopt;
        },
        3);
  }
};

TEST_F(SceneLoadTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
  ASSERT_FALSE(world().LoadSceneNow(0));
  auto& survivor = world().CreateObject("survivor");
  auto& child = world().CreateObject("child", &survivor.transform());
  child.DontDestroyOnLoad();  // applies to its root
  // A handle, because the object is destroyed by the load and a plain pointer could not be tested
  // afterwards.
  Handle<GameObject> oldScene(world().Find("scene0"));
  ASSERT_TRUE(oldScene);

  // Only asks for the load. The active index stays 0 until the frame ends, so the rest of the
  // frame still sees the old scene.
  world().LoadScene(2);
  EXPECT_EQ(world().activeSceneIndex(), 0);
  Frame();
  EXPECT_EQ(world().activeSceneIndex(), 2);
  EXPECT_FALSE(oldScene);
  EXPECT_NE(world().Find("scene2"), nullptr);
  EXPECT_NE(world().Find("survivor"), nullptr);
  EXPECT_NE(world().Find("child"), nullptr);

  world().ReloadActiveScene();
  Frame();
  // The survivors carry no marker, so exactly one means that the reload replaced the old scene
  // object instead of adding to it.
  EXPECT_EQ(world().FindObjectsOfType<Marker>().size(), 1u);
}

// Ends its partner object from inside its own end, while the scene is being torn down.
struct EndsPartnerOnDestroy : Component {
  // A handle reads as null once its object is gone, so a partner that has already ended is not
  // touched again.
  Handle<GameObject> partner;
  // Points at the test's counter and is read without a check, so it must be set before the
  // component can be destroyed.
  int* ends = nullptr;
  void OnDestroy() override {
    ++*ends;
    if (GameObject* other = partner.Get()) World::Current().DestroyImmediate(*other);
  }
};

TEST_F(SceneLoadTest, UnloadEndsEveryObjectOnceEvenWhenEndsDestroyOtherRoots) {
  ASSERT_FALSE(world().LoadSceneNow(0));
  int ends = 0;
  std::vector<Handle<GameObject>> roots;
  for (int i = 0; i < 4; ++i) {
    auto& root = world().CreateObject("root" + std::to_string(i));
    // The leaf gets a counter but no partner: it adds to the count and ends nobody.
    world().CreateObject("leaf", &root.transform()).AddComponent<EndsPartnerOnDestroy>()->ends = &ends;
    root.AddComponent<EndsPartnerOnDestroy>()->ends = &ends;
    roots.emplace_back(root);
  }
  // Each root ends the next one (the last ends the first): every end runs mid-teardown.
  for (int i = 0; i < 4; ++i) roots[i]->GetComponent<EndsPartnerOnDestroy>()->partner = roots[(i + 1) % 4];

  world().LoadScene(1);
  Frame();
  // Four roots and four leaves, each ended once. The ring closes on the first root, which is
  // already ending when the last one reaches for it and must not be counted twice.
  EXPECT_EQ(ends, 8);
  for (auto& root : roots) EXPECT_FALSE(root);
  // Inactive ones are included, so a component left behind but switched off would be found too.
  EXPECT_EQ(world().FindObjectsOfType<EndsPartnerOnDestroy>(true).size(), 0u);
  EXPECT_NE(world().Find("scene1"), nullptr);
}

TEST_F(SceneLoadTest, UnknownBuildIndexIsRefusedAndTheSceneStays) {
  ASSERT_FALSE(world().LoadSceneNow(1));
  // The fixture's scenes go up to 2, so 7 is out of range. The old scene must not be torn down for
  // a load that cannot follow.
  world().LoadScene(7);
  Frame();
  EXPECT_EQ(world().activeSceneIndex(), 1);
  EXPECT_NE(world().Find("scene1"), nullptr);
}

}  // namespace
