/*
 * Hands out slots of the dense placement table and takes them back, reusing returned slots before
 * it grows the table by a whole chunk.
 */
#include "platform/scene/transform_placement.h"

namespace engine::placement_table {
namespace {

std::vector<uint32_t>& FreeIndices() {
  static auto* free = new std::vector<uint32_t>();
  return *free;
}

}  // namespace

uint32_t Take() {
  if (!chunks) {
    chunks = new std::vector<Placement*>();
    count = 1;  // index 0 stays empty so a default handle never resolves
  }
  uint32_t index;
  if (!FreeIndices().empty()) {
    index = FreeIndices().back();
    FreeIndices().pop_back();
  } else {
    index = count++;
    // Index 1 opens chunk 0 and index 1024 opens chunk 1; the slots between need no allocation.
    if ((index >> kChunkShift) >= chunks->size()) chunks->push_back(new Placement[kChunkSize]);
  }
  Placement& placement = At(index);
  // The generation outlives the reset, so handles to the slot's former transform still fail to
  // match.
  const uint32_t generation = placement.generation;
  placement = Placement{};
  placement.generation = generation;
  return index;
}

void Give(uint32_t index) {
  ++At(index).generation;
  FreeIndices().push_back(index);
}

}  // namespace engine::placement_table
