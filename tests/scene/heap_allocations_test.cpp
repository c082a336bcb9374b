// The test binary's operator new, which counts every allocation made on each thread, and
// the checks that steady work in the world allocates nothing once its room has grown.
#include "heap_allocations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
namespace test_support {
// The sanitizer build keeps its own operator new, so nothing is counted here. The constant 0 would
// make any difference of two readings look clean, which is why callers must ask
// CountsHeapAllocations first.
std::size_t HeapAllocations() { return 0; }
bool CountsHeapAllocations() { return false; }
}  // namespace test_support
#else
namespace {
// Kept per thread, so work on another thread cannot disturb the difference a test measures on its
// own. It is never reset; callers subtract two readings.
thread_local std::size_t allocations = 0;

// A null from malloc must mean failure alone, and malloc(0) may return null, so an empty request
// asks for one byte.
void* Allocate(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

// aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 20
// bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  ++allocations;
  const std::size_t align = static_cast<std::size_t>(alignment);
  if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align)) return memory;
  throw std::bad_alloc();
}
}  // namespace

namespace test_support {
std::size_t HeapAllocations() { return allocations; }
bool CountsHeapAllocations() { return true; }
}  // namespace test_support

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
// Memory from malloc and from aligned_alloc is both released by free, so every form of delete can
// share it.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
#endif

using namespace engine;

namespace {

// Takes part in every frame callback, so each list it joins is rebuilt when it comes.
class Busy : public Component {
 public:
  void Start() override {}
  void FixedUpdate() override {}
  void Update() override {}
  void LateUpdate() override {}
};

// A root with two children, each carrying a component that joins the frame's lists.
GameObject& MakeTree(World& world) {
  GameObject& root = world.CreateObject("Root");
  root.AddComponent<Busy>();
  for (const char* name : {"Left", "Right"}) world.CreateObject(name, &root.transform()).AddComponent<Busy>();
  return root;
}

class WarmWorldAllocationTest : public WorldTest {};

TEST_F(WarmWorldAllocationTest, WorkDoneASecondTimeAllocatesNothing) {
  // Where nothing is counted both readings are 0 and the comparison below would pass without
  // proving anything.
  SKIP_UNLESS_HEAP_ALLOCATIONS_COUNTED();
  struct Case {
    const char* what;
    std::function<void(World&)> prepare;  // not counted
    std::function<void(World&)> work;     // counted the second time
    // Set for work that uses up what prepare made: the second round would otherwise destroy a tree
    // already freed.
    bool preparedEachRound = false;
  };
  // The lambdas capture this pointer by reference, so work sees whichever tree the latest prepare
  // made.
  GameObject* tree = nullptr;
  const Case cases[] = {
      {"a tree switched off and on again", [&](World& w) { tree = &MakeTree(w); },
       [&](World& w) {
         tree->SetActive(false);
         w.Tick(1.0 / 60);
         tree->SetActive(true);
         w.Tick(1.0 / 60);
       }},
      {"a component added, started, run and destroyed", [&](World& w) { tree = &MakeTree(w); },
       [&](World& w) {
         Busy* added = tree->AddComponent<Busy>();
         w.Tick(1.0 / 60);
         w.Destroy(*added);
         w.Tick(1.0 / 60);
       }},
      {"a tree made again after one like it was freed", [](World&) {},
       [&](World& w) {
         // Destroy is deferred to the end of a frame, so the round has to tick; otherwise the old
         // tree would still stand when the next round makes its own.
         w.Destroy(MakeTree(w));
         w.Tick(1.0 / 60);
         w.Tick(1.0 / 60);
       }},
      {"a tree destroyed and freed", [&](World& w) { tree = &MakeTree(w); },
       [&](World& w) {
         w.Destroy(*tree);
         w.Tick(1.0 / 60);
         w.Tick(1.0 / 60);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ResetEngine();
    World& w = world();
    // Room every case needs grows in the first round; the second must find it.
    c.prepare(w);
    c.work(w);
    if (c.preparedEachRound) c.prepare(w);
    // Lets newly prepared components have their Start and join the lists before the reading, so
    // that only the work itself is measured.
    w.Tick(1.0 / 60);
    const std::size_t before = test_support::HeapAllocations();
    c.work(w);
    EXPECT_EQ(test_support::HeapAllocations() - before, 0u);
  }
}

TEST_F(WarmWorldAllocationTest, VisitingATreesComponentsFindsWhatTheListHoldsWithoutAllocating) {
  GameObject& root = MakeTree(world());
  // Of the four components, the one on "Right" is now inactive: three are found without inactive
  // objects and four with them.
  root.child(1).SetActive(false);
  world().CreateObject("Grandchild", &root.child(0).transform()).AddComponent<Busy>();
  for (const bool includeInactive : {false, true}) {
    SCOPED_TRACE(includeInactive ? "inactive included" : "active only");
    const std::vector<Busy*> listed = root.GetComponentsInChildren<Busy>(includeInactive);
    std::vector<Busy*> visited;
    // Room is reserved before the first reading, so push_back inside the visit does not allocate
    // and spoil the count.
    visited.reserve(listed.size());
    const std::size_t before = test_support::HeapAllocations();
    root.ForEachComponentInChildren<Busy>(includeInactive, [&](Busy* busy) { visited.push_back(busy); });
    // Only the count depends on the build; the comparison of visited and listed components, order
    // included, runs everywhere.
    if (test_support::CountsHeapAllocations()) {
      EXPECT_EQ(test_support::HeapAllocations() - before, 0u);
    }
    EXPECT_EQ(visited, listed);
    EXPECT_EQ(listed.size(), includeInactive ? 4u : 3u);
  }
}

}  // namespace
