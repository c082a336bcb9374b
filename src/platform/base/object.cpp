/*
 * Gives each Object a slot in the process-wide table when built and frees it on Retire, which the
 * destructor also calls. Freed indices are reused, last freed first.
 */
#include "platform/base/object.h"

#include <vector>

#include "platform/base/debug_check.h"

namespace engine {
namespace {

using object_table::Slot;

std::vector<Slot>& Slots() {
  // One empty slot is there from the start, so the first object gets index 1.
  if (!object_table::slots) object_table::slots = new std::vector<Slot>(1);
  return *object_table::slots;
}
std::vector<uint32_t>& FreeSlots() {
  static auto* free = new std::vector<uint32_t>();
  return *free;
}

}  // namespace

Object::Object() {
  auto& slots = Slots();
  uint32_t index;
  if (!FreeSlots().empty()) {
    index = FreeSlots().back();
    FreeSlots().pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  ENGINE_DEBUG_CHECK(slots[index].object == nullptr, "a free handle slot still names an object");
  slots[index].object = this;
  id_ = {index, slots[index].generation};
}

Object::~Object() { Retire(); }

void Object::Retire() {
  // Index 0 marks an object already retired, so the destructor after an explicit Retire frees
  // nothing twice.
  if (id_.index == 0) return;
  auto& slot = Slots()[id_.index];
  ENGINE_DEBUG_CHECK(slot.object == this && slot.generation == id_.generation,
                     "an object's handle slot names another object");
  slot.object = nullptr;
  // Ids handed out earlier carry the old generation and stop matching once the slot is reused.
  ++slot.generation;
  FreeSlots().push_back(id_.index);
  id_.index = 0;
}
}  // namespace engine
