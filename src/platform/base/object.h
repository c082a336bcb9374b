#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Identity of a live engine object. A slot is reused only with a new generation,
// so an id kept past its object's death never resolves to a stranger.
struct ObjectId {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

namespace object_table {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The process-wide table of live objects; slot 0 stays empty so a default id never resolves.
// Created with the first object and never destroyed, so objects torn down at exit can still
// unregister. Visible here only so that resolving a handle inlines: it runs for every tween,
// renderer and physics body each frame.
inline std::vector<Slot>* slots = nullptr;
}  // namespace object_table

// Base of scene objects and components: registers itself in the world's object table.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Not `id()`: game components keep fields of that name (a team id, a floor id).
  ObjectId instanceId() const { return id_; }

  static Object* Resolve(ObjectId id) {
    const std::vector<object_table::Slot>* slots = object_table::slots;
    if (!slots || id.index >= slots->size()) return nullptr;
    const object_table::Slot& slot = (*slots)[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

 protected:
  friend class World;
  // Handles to this object read empty from now on, though its memory may live a little longer.
  void Retire();

 private:
  ObjectId id_;
};

}  // namespace engine
