// A template is planned once and built from for every instance after: each instance must
// still be whole and its own, with references inside it pointing inside it.
#include "data/data_fixtures/data_fixture.h"
#include "heap_allocations.h"
#include "platform/scene/game_object.h"

namespace probe {

// Places one more instance of its own template while it wakes, up to a depth.
struct Nester : engine::Component {
  // Shared by all instances, so a test has to set it to 0 first; a count left at kDepth would stop
  // any nesting.
  static inline int placed = 0;
  static constexpr int kDepth = 3;
  void Awake() override {
    if (placed < kDepth) {
      // Raised before the call because the new instance can wake inside it and read the counter.
      // Raised afterwards, the limit would not be seen in time to end the nesting.
      ++placed;
      engine::Instantiate(engine::TemplateRef("Nest"));
    }
  }
};

}  // namespace probe

ENGINE_REGISTER_COMPONENT(probe::Nester);

namespace {

using engine::GameObject;
using engine::Vector3;

// The root refers to an id that appears further down, in its child. The values 4 and 5 differ so
// that the two partners cannot be mistaken for each other.
constexpr const char* kPairTemplate = R"({"name": "Pair",
  "components": [{"type": "Partner", "fields": {"value": 4, "next": {"ref": "inner"}}}],
  "children": [{"name": "Inner", "components": [{"type": "Partner", "id": "inner", "fields": {"value": 5}}]}]})";

constexpr const char* kNestTemplate = R"({"name": "Nest",
  "components": [{"type": "Nester"}, {"type": "Partner", "fields": {"next": {"ref": "inner"}}}],
  "children": [{"name": "Inner", "components": [{"type": "Partner", "id": "inner"}]}]})";

class TemplateInstancesTest : public DataTest {
 protected:
  // The instance's root partner points at the partner of its own child.
  static void ExpectWhole(GameObject& root, int innerValue) {
    // A failed ASSERT leaves this function but not the test that called it.
    auto* outer = root.GetComponent<probe::Partner>();
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(root.childCount(), 1);
    auto* inner = root.child(0).GetComponent<probe::Partner>();
    ASSERT_NE(inner, nullptr);
    // Compares addresses: a reference carried over from another instance would point at that
    // instance's child and fail.
    EXPECT_EQ(outer->next.Get(), inner) << root.name();
    EXPECT_EQ(inner->value, innerValue);
  }
};

TEST_F(TemplateInstancesTest, EveryInstanceIsItsOwnWithItsOwnPose) {
  Write("templates/Pair.json", kPairTemplate);
  const Vector3 places[] = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
  std::vector<GameObject*> made;
  for (const Vector3& place : places) {
    made.push_back(engine::Instantiate(engine::TemplateRef("Pair"), nullptr, place, engine::Quaternion::Identity()));
    ASSERT_NE(made.back(), nullptr);
  }
  for (size_t i = 0; i < made.size(); ++i) {
    ExpectWhole(*made[i], 5);
    EXPECT_EQ(made[i]->transform().position(), places[i]);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(made[i], made[j]);
  }
  // One instance changed or gone leaves the others as they were.
  made[0]->child(0).GetComponent<probe::Partner>()->value = 9;
  // The slot made[1] keeps its old pointer, so it must not be used from here on.
  world().DestroyImmediate(*made[1]);
  GameObject* again = engine::Instantiate(engine::TemplateRef("Pair"));
  ASSERT_NE(again, nullptr);
  // Expects 5 although one instance was set to 9: a change to an instance must not reach the
  // template.
  ExpectWhole(*again, 5);
  ExpectWhole(*made[2], 5);
}

TEST_F(TemplateInstancesTest, AnInstancePlacedWhileAnotherWakesIsWholeAndSoIsTheOther) {
  Write("templates/Nest.json", kNestTemplate);
  probe::Nester::placed = 0;
  GameObject* first = engine::Instantiate(engine::TemplateRef("Nest"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(probe::Nester::placed, probe::Nester::kDepth);
  int nests = 0;
  for (GameObject* object : world().RootObjects()) {
    if (object->name() != "Nest") continue;
    ++nests;
    ExpectWhole(*object, 0);
  }
  // One instance placed by the test and three by waking ones, 4 in all. The nested ones are placed
  // without a parent, so they appear among the root objects.
  EXPECT_EQ(nests, probe::Nester::kDepth + 1);
}

TEST_F(TemplateInstancesTest, AnInstanceMadeAfterOneWasFreedAllocatesNothing) {
  SKIP_UNLESS_HEAP_ALLOCATIONS_COUNTED();
  Write("templates/Pair.json", kPairTemplate);
  // The rounds load the template and leave freed memory for the measured instance to reuse.
  for (int round = 0; round < 2; ++round) {
    GameObject* first = engine::Instantiate(engine::TemplateRef("Pair"));
    ASSERT_NE(first, nullptr);
    world().Destroy(*first);
    Frame();
    Frame();
  }
  const std::size_t before = test_support::HeapAllocations();
  GameObject* made = engine::Instantiate(engine::TemplateRef("Pair"));
  // Taken before the checks, which may allocate memory themselves.
  const std::size_t allocations = test_support::HeapAllocations() - before;
  ASSERT_NE(made, nullptr);
  ExpectWhole(*made, 5);
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
