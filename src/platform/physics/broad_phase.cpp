#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {
namespace {

// About three humans wide: most boxes fall in one or two cells.
constexpr float kCellSize = 2.0f;
// Boxes spanning more cells than this are few and large; checking them against everything
// is cheaper than filling the grid with them.
constexpr int64_t kMaxCellsPerBox = 27;
constexpr int kCellBits = 21;
constexpr int64_t kCellOffset = int64_t{1} << (kCellBits - 1);
constexpr int64_t kCellLimit = (int64_t{1} << kCellBits) - 1;

int64_t CellOf(float coordinate) {
  // A NaN would make the cast below undefined; colliders refuse such shapes already.
  if (std::isnan(coordinate)) return kCellOffset;
  const float cell = std::floor(coordinate / kCellSize);
  return std::clamp<int64_t>(static_cast<int64_t>(std::clamp(cell, -1e9f, 1e9f)) + kCellOffset, 0, kCellLimit);
}

uint64_t Key(int64_t x, int64_t y, int64_t z) {
  return (static_cast<uint64_t>(x) << (2 * kCellBits)) | (static_cast<uint64_t>(y) << kCellBits) |
         static_cast<uint64_t>(z);
}

CellRange RangeOf(const Aabb& box) {
  return {{CellOf(box.min.x), CellOf(box.min.y), CellOf(box.min.z)},
          {CellOf(box.max.x), CellOf(box.max.y), CellOf(box.max.z)}};
}

}  // namespace

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, const std::vector<PairFilter>& filters,
                           std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
  pairs.clear();
  movingEntries_.clear();
  large_.clear();
  withBody_.clear();
  changed_.clear();
  isLarge_.assign(boxes.size(), 0);
  ranges_.resize(boxes.size());
  const auto addEntries = [&](uint32_t box, const CellRange& r, std::vector<CellEntry>& to) {
    for (int64_t x = r.lo[0]; x <= r.hi[0]; ++x)
      for (int64_t y = r.lo[1]; y <= r.hi[1]; ++y)
        for (int64_t z = r.lo[2]; z <= r.hi[2]; ++z) to.push_back({Key(x, y, z), box});
  };
  const size_t gridSize = std::max(boxes.size(), inStaticGrid_.size());
  inStaticGrid_.resize(gridSize, 0);
  staticBoxes_.resize(gridSize);
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    bool isStatic = false;
    if (filters[i].inUse) {
      if (filters[i].hasBody) withBody_.push_back(i);
      const CellRange r = ranges_[i] = RangeOf(boxes[i]);
      const int64_t spanX = r.hi[0] - r.lo[0] + 1, spanY = r.hi[1] - r.lo[1] + 1, spanZ = r.hi[2] - r.lo[2] + 1;
      // Each span is tested first: the product of three spans across the whole grid
      // overflows 64 bits.
      if (spanX > kMaxCellsPerBox || spanY > kMaxCellsPerBox || spanZ > kMaxCellsPerBox ||
          spanX * spanY * spanZ > kMaxCellsPerBox) {
        large_.push_back(i);
        isLarge_[i] = 1;
      } else if (filters[i].hasBody) {
        addEntries(i, r, movingEntries_);
      } else {
        isStatic = true;
      }
    }
    const bool wasStatic = inStaticGrid_[i] != 0;
    const Aabb& kept = staticBoxes_[i];
    if (isStatic != wasStatic || (isStatic && !(kept.min == boxes[i].min && kept.max == boxes[i].max)))
      changed_.push_back(i);
  }
  for (uint32_t i = static_cast<uint32_t>(boxes.size()); i < gridSize; ++i)
    if (inStaticGrid_[i]) changed_.push_back(i);
  // Most of the stage stands still: only the static boxes that moved, came or went are
  // taken out of the sorted static grid and put back.
  if (!changed_.empty()) {
    for (const uint32_t i : changed_) inStaticGrid_[i] = 2;
    std::erase_if(staticEntries_, [&](const CellEntry& entry) { return inStaticGrid_[entry.box] == 2; });
    freshEntries_.clear();
    for (const uint32_t i : changed_) {
      const bool isStatic = i < boxes.size() && filters[i].inUse && !filters[i].hasBody && !isLarge_[i];
      inStaticGrid_[i] = isStatic ? 1 : 0;
      if (!isStatic) continue;
      staticBoxes_[i] = boxes[i];
      addEntries(i, ranges_[i], freshEntries_);
    }
    std::sort(freshEntries_.begin(), freshEntries_.end(), CellThenBox{});
    const auto middle = staticEntries_.insert(staticEntries_.end(), freshEntries_.begin(), freshEntries_.end());
    std::inplace_merge(staticEntries_.begin(), middle, staticEntries_.end(), CellThenBox{});
  }
  inStaticGrid_.resize(boxes.size());
  staticBoxes_.resize(boxes.size());
  std::sort(movingEntries_.begin(), movingEntries_.end(), CellThenBox{});

  // Two static boxes never meet, so only cells holding a body are looked at: its boxes
  // against each other and against the static boxes of the same cell.
  cellPairs_.clear();
  const auto tryPair = [&](uint64_t cell, uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    if (!MayPair(filters[a], filters[b]) || !Overlaps(boxes[a], boxes[b])) return;
    // Report the pair only in the first cell both share, so it comes out once.
    const CellRange &ra = ranges_[a], &rb = ranges_[b];
    const uint64_t first =
        Key(std::max(ra.lo[0], rb.lo[0]), std::max(ra.lo[1], rb.lo[1]), std::max(ra.lo[2], rb.lo[2]));
    if (first == cell) cellPairs_.push_back({cell, a, b});
  };
  auto still = staticEntries_.begin();
  for (size_t start = 0; start < movingEntries_.size();) {
    const uint64_t cell = movingEntries_[start].cell;
    size_t end = start + 1;
    while (end < movingEntries_.size() && movingEntries_[end].cell == cell) ++end;
    still = std::lower_bound(still, staticEntries_.end(), cell,
                             [](const CellEntry& entry, uint64_t key) { return entry.cell < key; });
    auto stillEnd = still;
    while (stillEnd != staticEntries_.end() && stillEnd->cell == cell) ++stillEnd;
    for (size_t i = start; i < end; ++i) {
      for (size_t j = i + 1; j < end; ++j) tryPair(cell, movingEntries_[i].box, movingEntries_[j].box);
      for (auto s = still; s != stillEnd; ++s) tryPair(cell, movingEntries_[i].box, s->box);
    }
    start = end;
  }
  // Cell by cell, then by box: the order of one sorted grid of every box.
  std::sort(cellPairs_.begin(), cellPairs_.end(), [](const CellPair& x, const CellPair& y) {
    if (x.cell != y.cell) return x.cell < y.cell;
    return x.a != y.a ? x.a < y.a : x.b < y.b;
  });
  for (const CellPair& found : cellPairs_) pairs.emplace_back(found.a, found.b);

  // Large boxes are mostly the static stage: such a box can meet only boxes with a body,
  // which are walked in the same rising order as all boxes would be.
  const auto pairLarge = [&](uint32_t big, uint32_t other) {
    if (other == big || (isLarge_[other] && other < big)) return;
    const uint32_t a = std::min(big, other), b = std::max(big, other);
    if (MayPair(filters[a], filters[b]) && Overlaps(boxes[a], boxes[b])) pairs.emplace_back(a, b);
  };
  for (const uint32_t big : large_) {
    if (filters[big].hasBody) {
      for (uint32_t other = 0; other < boxes.size(); ++other)
        if (filters[other].inUse) pairLarge(big, other);
    } else {
      for (const uint32_t other : withBody_) pairLarge(big, other);
    }
  }
}

}  // namespace engine::physics_detail
