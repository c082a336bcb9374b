#pragma once
// Candidate pairs from bounding boxes in time close to linear in their number: boxes are
// binned into a uniform grid, and the few that span many cells (floors, large volumes) are
// checked against every box instead.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/shape_geometry.h"

namespace engine::physics_detail {

class BroadPhase {
 public:
  // Every overlapping pair once, lower index first, in an order fixed by the input.
  void FindPairs(const std::vector<Aabb>& boxes, std::vector<std::pair<uint32_t, uint32_t>>& pairs);

 private:
  struct CellEntry {
    uint64_t cell;
    uint32_t box;
  };
  std::vector<CellEntry> entries_;
  std::vector<uint32_t> large_;
};

}  // namespace engine::physics_detail
