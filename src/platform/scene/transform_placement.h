#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/math/vector.h"

namespace engine {

// What moving a transform reads and writes, kept out of the transform in one dense table:
// tweens move thousands of transforms a frame, and through this table a move touches 32
// bytes that sit next to the ones moved before it, not a line inside each transform.
struct Placement {
  Vector3 localPosition;
  uint32_t generation = 1;  // bumped when its transform dies, so stale handles read empty
  uint64_t stamp = 1;       // the transform's change stamp
  bool worldDirty = true;   // the cached world matrix is out of date
  bool hasParent = false;
  bool hasChildren = false;
};

// Names one transform's placement; outlives it safely (it then reads empty).
struct PlacementHandle {
  uint32_t index = 0;  // 0 is never a live placement
  uint32_t generation = 0;
};

namespace placement_table {

// Chunks keep every placement where it is while the table grows, so a transform holds
// a plain pointer to its own.
constexpr uint32_t kChunkShift = 10;
constexpr uint32_t kChunkSize = 1u << kChunkShift;

// Created with the first transform and never destroyed, like the object table. Visible
// here only so that a move through a handle inlines into the loops that make thousands.
inline std::vector<Placement*>* chunks = nullptr;
inline uint32_t count = 0;       // placements ever handed out, the empty 0 included
inline uint64_t lastStamp = 1;  // change stamps of all transforms come from here

// A new placement (from the dead ones first), and its index.
uint32_t Take();
// Its handles read empty from now on; the index is handed out again later.
void Give(uint32_t index);

inline Placement& At(uint32_t index) { return (*chunks)[index >> kChunkShift][index & (kChunkSize - 1)]; }

// Index 0 needs no test of its own: no handle carries the generation of its record.
inline Placement* Resolve(PlacementHandle handle) {
  if (handle.index >= count) return nullptr;
  Placement& placement = At(handle.index);
  return placement.generation == handle.generation ? &placement : nullptr;
}

}  // namespace placement_table

}  // namespace engine
