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

struct CellRange {
  int64_t lo[3];
  int64_t hi[3];
};

CellRange RangeOf(const Aabb& box) {
  return {{CellOf(box.min.x), CellOf(box.min.y), CellOf(box.min.z)},
          {CellOf(box.max.x), CellOf(box.max.y), CellOf(box.max.z)}};
}

}  // namespace

void BroadPhase::FindPairs(const std::vector<Aabb>& boxes, std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
  pairs.clear();
  entries_.clear();
  large_.clear();
  std::vector<uint8_t> isLarge(boxes.size(), 0);
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    const CellRange r = RangeOf(boxes[i]);
    const int64_t spanX = r.hi[0] - r.lo[0] + 1, spanY = r.hi[1] - r.lo[1] + 1, spanZ = r.hi[2] - r.lo[2] + 1;
    // Each span is tested first: the product of three spans across the whole grid
    // overflows 64 bits.
    if (spanX > kMaxCellsPerBox || spanY > kMaxCellsPerBox || spanZ > kMaxCellsPerBox ||
        spanX * spanY * spanZ > kMaxCellsPerBox) {
      large_.push_back(i);
      isLarge[i] = 1;
      continue;
    }
    for (int64_t x = r.lo[0]; x <= r.hi[0]; ++x)
      for (int64_t y = r.lo[1]; y <= r.hi[1]; ++y)
        for (int64_t z = r.lo[2]; z <= r.hi[2]; ++z) entries_.push_back({Key(x, y, z), i});
  }
  std::sort(entries_.begin(), entries_.end(), [](const CellEntry& a, const CellEntry& b) {
    return a.cell != b.cell ? a.cell < b.cell : a.box < b.box;
  });
  for (size_t start = 0; start < entries_.size();) {
    size_t end = start + 1;
    while (end < entries_.size() && entries_[end].cell == entries_[start].cell) ++end;
    for (size_t i = start; i < end; ++i)
      for (size_t j = i + 1; j < end; ++j) {
        const uint32_t a = entries_[i].box, b = entries_[j].box;
        if (!Overlaps(boxes[a], boxes[b])) continue;
        // Report the pair only in the first cell both share, so it comes out once.
        const CellRange ra = RangeOf(boxes[a]), rb = RangeOf(boxes[b]);
        const uint64_t first = Key(std::max(ra.lo[0], rb.lo[0]), std::max(ra.lo[1], rb.lo[1]),
                                   std::max(ra.lo[2], rb.lo[2]));
        if (first == entries_[start].cell) pairs.emplace_back(a, b);
      }
    start = end;
  }
  for (size_t n = 0; n < large_.size(); ++n) {
    const uint32_t big = large_[n];
    for (uint32_t other = 0; other < boxes.size(); ++other) {
      if (other == big || (isLarge[other] && other < big)) continue;
      if (Overlaps(boxes[big], boxes[other])) pairs.emplace_back(std::min(big, other), std::max(big, other));
    }
  }
}

}  // namespace engine::physics_detail
