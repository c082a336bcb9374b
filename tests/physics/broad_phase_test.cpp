#include "platform/physics/broad_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

using engine::physics_detail::Aabb;
using engine::physics_detail::BroadPhase;
using engine::physics_detail::PairFilter;
using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

constexpr PairFilter kMeetsAll{0, ~0u, true};

// What checking every two boxes finds, in order: the pairs a broad phase must give, sorted.
Pairs EveryPair(const std::vector<Aabb>& boxes, const std::vector<PairFilter>& filters) {
  Pairs pairs;
  for (uint32_t a = 0; a < boxes.size(); ++a)
    for (uint32_t b = a + 1; b < boxes.size(); ++b)
      if (filters[a].inUse && filters[b].inUse && MayPair(filters[a], filters[b]) && Overlaps(boxes[a], boxes[b]))
        pairs.emplace_back(a, b);
  return pairs;
}

// The solver takes contacts in the order the broad phase gives them, so filtering must
// drop pairs without moving the others: a crowd on a floor must play the same with it.
TEST(BroadPhaseTest, FiltersDropPairsAndKeepTheOrderOfTheRest) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> place(-12, 12), size(0.2f, 3), floorSize(20, 60);
  std::uniform_int_distribution<int> layer(-1, 4), coin(0, 1);
  std::vector<Aabb> boxes;
  std::vector<PairFilter> filters;
  for (int i = 0; i < 300; ++i) {
    // Every tenth box is a large static slab, checked against everything else.
    const bool large = i % 10 == 0;
    const engine::Vector3 min{place(random), place(random) * 0.2f, place(random)};
    const engine::Vector3 extent = large ? engine::Vector3{floorSize(random), 0.5f, floorSize(random)}
                                         : engine::Vector3{size(random), size(random), size(random)};
    boxes.push_back({min, min + extent});
    PairFilter filter;
    if (const int l = layer(random); l >= 0) {
      filter.layerBit = 1u << l;
      filter.collidesWith = l == 3 ? ~(1u << 3) : ~0u;  // layer 3 ignores itself
    }
    filter.hasBody = !large && coin(random) == 1;
    filters.push_back(filter);
  }
  BroadPhase broadPhase;
  Pairs unfiltered, filtered;
  broadPhase.FindPairs(boxes, std::vector<PairFilter>(boxes.size(), kMeetsAll), unfiltered);
  broadPhase.FindPairs(boxes, filters, filtered);
  Pairs expected;
  for (const auto& pair : unfiltered)
    if (MayPair(filters[pair.first], filters[pair.second])) expected.push_back(pair);
  ASSERT_LT(expected.size(), unfiltered.size());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(filtered, expected);
}

// The grid of static boxes is kept from one call to the next: whatever changes between
// calls, a kept broad phase must find what a new one finds.
TEST(BroadPhaseTest, AKeptStaticGridFindsWhatANewOneFinds) {
  const PairFilter still{0, ~0u, false};
  const PairFilter body{0, ~0u, true};
  const PairFilter empty{0, ~0u, false, false};
  // A body among three static boxes, then each call changes one thing.
  std::vector<Aabb> boxes{{{0, 0, 0}, {1, 1, 1}}, {{0.5f, 0, 0}, {1.5f, 1, 1}}, {{3, 0, 0}, {4, 1, 1}},
                          {{0.8f, 0, 0}, {3.2f, 1, 1}}};
  std::vector<PairFilter> filters{still, still, still, body};
  const struct {
    const char* change;
    std::function<void()> apply;
  } calls[] = {
      {"nothing", [] {}},
      {"a static box moves away", [&] { boxes[0] = {{10, 0, 0}, {11, 1, 1}}; }},
      {"it moves back", [&] { boxes[0] = {{0, 0, 0}, {1, 1, 1}}; }},
      {"a static box loses its shape", [&] { filters[1] = empty; }},
      {"it has one again", [&] { filters[1] = still; }},
      {"a static box gets a body", [&] { filters[2] = body; }},
      {"it loses it", [&] { filters[2] = still; }},
      {"a static box comes", [&] {
         boxes.push_back({{1.2f, 0, 0}, {2, 1, 1}});
         filters.push_back(still);
       }},
      {"the last box goes", [&] {
         boxes.pop_back();
         filters.pop_back();
       }},
      {"a static box grows over many cells",
       [&] { boxes[2] = {{-3, 0, 0}, {4, 1, 1}}; }},
  };
  BroadPhase kept;
  for (const auto& call : calls) {
    call.apply();
    Pairs fromKept, fromNew;
    kept.FindPairs(boxes, filters, fromKept);
    BroadPhase().FindPairs(boxes, filters, fromNew);
    EXPECT_EQ(fromKept, fromNew) << call.change;
  }
}

// A stage of floors, walls and crates among a crowd, where some static boxes slide, come
// and go from call to call: static boxes that stand still are found through the kept
// grids, the others afresh, and either way every overlapping pair comes out once, in the
// order a new broad phase gives.
TEST(BroadPhaseTest, AMovingStageGivesThePairsOfANewBroadPhase) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> place(-30, 30), small(0.3f, 2.5f), large(8, 70), unit(0, 1);
  const PairFilter still{0, ~0u, false};
  const PairFilter body{0, ~0u, true};
  const PairFilter empty{0, ~0u, false, false};
  std::vector<Aabb> boxes;
  std::vector<PairFilter> filters;
  const auto anyBox = [&](bool isLarge) {
    const engine::Vector3 min{place(random), place(random) * 0.1f, place(random)};
    const engine::Vector3 extent = isLarge ? engine::Vector3{large(random), small(random), large(random)}
                                           : engine::Vector3{small(random), small(random), small(random)};
    return Aabb{min, min + extent};
  };
  for (int i = 0; i < 160; ++i) {
    // Floors and walls, crates, a crowd, and a few large boxes with a body (a pushed slab).
    const float kind = unit(random);
    boxes.push_back(anyBox(kind < 0.2f || kind > 0.97f));
    filters.push_back(kind < 0.5f ? still : body);
  }
  BroadPhase kept;
  for (int call = 0; call < 12; ++call) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      const float change = unit(random);
      if (change < 0.05f) boxes[i] = anyBox(unit(random) < 0.3f);
      else if (change < 0.07f) filters[i] = filters[i].inUse ? empty : still;
      else if (filters[i].hasBody) boxes[i] = {boxes[i].min + engine::Vector3{0.3f, 0, 0.2f},
                                               boxes[i].max + engine::Vector3{0.3f, 0, 0.2f}};
    }
    if (call % 4 == 3) {
      boxes.resize(boxes.size() - 10);
      filters.resize(filters.size() - 10);
    } else if (call % 4 == 1) {
      for (int i = 0; i < 10; ++i) {
        boxes.push_back(anyBox(i >= 7));
        filters.push_back(i % 2 ? still : body);
      }
    }
    Pairs fromKept, fromNew;
    kept.FindPairs(boxes, filters, fromKept);
    BroadPhase().FindPairs(boxes, filters, fromNew);
    EXPECT_EQ(fromKept, fromNew) << "call " << call;

    Pairs sorted = fromKept;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, EveryPair(boxes, filters)) << "call " << call;
  }
}

// Bodies are kept filed by cell and by filter from call to call: a body that changes its
// layer, gains or loses its body or its shape, or moves within its cells must pair as it
// would in a new broad phase, and as a check of every pair would.
TEST(BroadPhaseTest, KeptBodiesThatChangeTheirFiltersPairAfresh) {
  // Layers 1 and 2 meet everything but their own layer, as a crowd's capsules do.
  const PairFilter crowd1{1u << 1, ~(1u << 1), true};
  const PairFilter crowd2{1u << 2, ~(1u << 2), true};
  const PairFilter anyBody{0, ~0u, true};
  const PairFilter still{0, ~0u, false};
  const PairFilter empty{0, ~0u, true, false};
  // Four bodies and a crate, all overlapping in one cell.
  std::vector<Aabb> boxes{{{0.1f, 0, 0}, {0.9f, 1, 1}}, {{0.2f, 0, 0}, {1, 1, 1}}, {{0.3f, 0, 0}, {1.1f, 1, 1}},
                          {{0.4f, 0, 0}, {1.2f, 1, 1}}, {{0, 0, 0}, {1.5f, 0.5f, 1.5f}}};
  std::vector<PairFilter> filters{crowd1, crowd1, crowd2, anyBody, still};
  const struct {
    const char* change;
    std::function<void()> apply;
  } calls[] = {
      {"nothing", [] {}},
      {"a body joins the other crowd", [&] { filters[1] = crowd2; }},
      {"it comes back", [&] { filters[1] = crowd1; }},
      // Only the bodies' masks let this layer through: the pair stands when the body comes
      // first, as the filters are asked in the order of the boxes' places.
      {"the crate keeps out layer 1, which lets it in", [&] { filters[4] = {1u << 3, ~(1u << 1), false}; }},
      {"a body leaves the matrix", [&] { filters[0] = anyBody; }},
      {"a body loses its shape", [&] { filters[2] = empty; }},
      {"it has one again, in the first crowd", [&] { filters[2] = crowd1; }},
      {"a body becomes a static box on the move", [&] { filters[3] = still; }},
      {"the crate gets a body", [&] { filters[4] = anyBody; }},
      {"a body moves within its cell", [&] { boxes[0] = {{0.5f, 0, 0}, {1.3f, 1, 1}}; }},
      {"it moves away from the others", [&] { boxes[0] = {{6, 0, 0}, {6.8f, 1, 1}}; }},
      {"the last box goes", [&] {
         boxes.pop_back();
         filters.pop_back();
       }},
  };
  BroadPhase kept;
  for (const auto& call : calls) {
    call.apply();
    Pairs fromKept, fromNew;
    kept.FindPairs(boxes, filters, fromKept);
    BroadPhase().FindPairs(boxes, filters, fromNew);
    EXPECT_EQ(fromKept, fromNew) << call.change;
    std::sort(fromKept.begin(), fromKept.end());
    EXPECT_EQ(fromKept, EveryPair(boxes, filters)) << call.change;
  }
}

// A cell's pairs are kept from call to call while nothing in it changes; a box that moves
// within its cells, or a filter that changes while every box stands, must still be seen.
TEST(BroadPhaseTest, KeptCellsSeeBoxesMovingWithinThemAndFiltersChanging) {
  const PairFilter body{1u << 1, ~(1u << 3), true};  // keeps out layer 3
  const PairFilter crate{1u << 2, ~0u, false};
  // Two bodies and a crate in one cell, over a floor reaching far past it.
  std::vector<Aabb> boxes{{{0.1f, 0.1f, 0.1f}, {0.5f, 0.5f, 0.5f}},
                          {{1.0f, 0.1f, 1.0f}, {1.4f, 0.5f, 1.4f}},
                          {{0.2f, 0.2f, 0.2f}, {0.4f, 0.4f, 0.4f}},
                          {{-30, -1, -30}, {30, 0.15f, 30}}};
  std::vector<PairFilter> filters{body, body, crate, crate};
  const struct {
    const char* change;
    std::function<void()> apply;
  } calls[] = {
      {"nothing", [] {}},
      {"nothing again", [] {}},
      {"the second body slides onto the first", [&] { boxes[1] = {{0.45f, 0.1f, 0.45f}, {0.85f, 0.5f, 0.85f}}; }},
      {"it stands there", [] {}},
      {"it slides back", [&] { boxes[1] = {{1.0f, 0.1f, 1.0f}, {1.4f, 0.5f, 1.4f}}; }},
      {"the crate moves to a layer the bodies keep out", [&] { filters[2] = {1u << 3, ~0u, false}; }},
      {"it moves back", [&] { filters[2] = crate; }},
      {"the floor moves to that layer", [&] { filters[3] = {1u << 3, ~0u, false}; }},
      {"the first body lifts off the floor", [&] { boxes[0] = {{0.1f, 0.2f, 0.1f}, {0.5f, 0.6f, 0.5f}}; }},
  };
  BroadPhase kept;
  for (const auto& call : calls) {
    call.apply();
    Pairs fromKept, fromNew;
    kept.FindPairs(boxes, filters, fromKept);
    BroadPhase().FindPairs(boxes, filters, fromNew);
    EXPECT_EQ(fromKept, fromNew) << call.change;
    std::sort(fromKept.begin(), fromKept.end());
    EXPECT_EQ(fromKept, EveryPair(boxes, filters)) << call.change;
  }
}

TEST(BroadPhaseTest, WhichPairsTheFilterRulesOut) {
  // Layers 1 and 2 keep apart, as the collision matrix has it both ways.
  const PairFilter staticOnLayer1{1u << 1, ~(1u << 2), false};
  const PairFilter bodyOnLayer1{1u << 1, ~(1u << 2), true};
  const PairFilter bodyIgnoringLayer1{1u << 2, ~(1u << 1), true};
  const PairFilter bodyOffTheMatrix{0, ~0u, true};
  const struct {
    PairFilter a, b;
    bool meet;
  } cases[] = {
      {staticOnLayer1, staticOnLayer1, false},
      {staticOnLayer1, bodyOnLayer1, true},
      {bodyOnLayer1, bodyOnLayer1, true},
      {bodyIgnoringLayer1, bodyOnLayer1, false},
      {bodyOnLayer1, bodyIgnoringLayer1, false},
      {staticOnLayer1, bodyIgnoringLayer1, false},
      {bodyIgnoringLayer1, bodyOffTheMatrix, true},
      {staticOnLayer1, bodyOffTheMatrix, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MayPair(c.a, c.b), c.meet) << c.a.layerBit << " / " << c.b.layerBit;
    const std::vector<Aabb> touching{{{0, 0, 0}, {1, 1, 1}}, {{0.5f, 0.5f, 0.5f}, {2, 2, 2}}};
    BroadPhase broadPhase;
    Pairs pairs;
    broadPhase.FindPairs(touching, {c.a, c.b}, pairs);
    EXPECT_EQ(pairs.size(), c.meet ? 1u : 0u) << c.a.layerBit << " / " << c.b.layerBit;
  }
}

}  // namespace

// Bodies roaming over many cells empty some cells and fill others on every call, so the
// kept table of cells takes cells out and puts them back, grows, and reuses the room of
// emptied ones: whatever it holds, it must pair as a new broad phase does.
TEST(BroadPhaseTest, BodiesRoamingOverManyCellsPairAsInANewBroadPhase) {
  constexpr int kBodies = 300;
  constexpr int kCalls = 80;
  uint32_t seed = 7;
  const auto next = [&seed](float below) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * below;
  };
  std::vector<Aabb> boxes;
  std::vector<PairFilter> filters;
  for (int i = 0; i < kBodies; ++i) {
    const Vector3 at{next(40), 0, next(40)};
    boxes.push_back({at, at + Vector3{0.8f, 1.8f, 0.8f}});
    filters.push_back({0, ~0u, true});
  }
  BroadPhase kept;
  for (int call = 0; call < kCalls; ++call) {
    // Half the crowd jumps to anywhere on a wider floor; the rest stand.
    for (int i = call % 2; i < kBodies; i += 2) {
      const Vector3 at{next(40 + call), 0, next(40 + call)};
      boxes[i] = {at, at + Vector3{0.8f, 1.8f, 0.8f}};
    }
    Pairs fromKept, fromNew;
    kept.FindPairs(boxes, filters, fromKept);
    BroadPhase().FindPairs(boxes, filters, fromNew);
    ASSERT_EQ(fromKept, fromNew) << "call " << call;
  }
}
