#pragma once
#include <cstdint>

namespace engine {

// Identity of a live engine object. A slot is reused only with a new generation,
// so an id kept past its object's death never resolves to a stranger.
struct ObjectId {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of scene objects and components: registers itself in the world's object table.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

  static Object* Resolve(ObjectId id);

 protected:
  friend class World;
  // Handles to this object read empty from now on, though its memory may live a little longer.
  void Retire();

 private:
  ObjectId id_;
};

}  // namespace engine
