/*
 * Supplies the memory for components and forwards their switching, routines and delayed calls to
 * the current World. Allocation rounds a size up to a class and takes a block from that class's
 * free list, while large sizes go to the global heap. The routine and delayed-call methods keep
 * nothing here: they hand the World this component, or a routine id, and it does the work.
 */
#include "platform/scene/component.h"

#include <memory>
#include <new>
#include <vector>

#include "platform/scene/world.h"
#include "platform/scene/world_impl.h"

namespace engine {
namespace {

// Class sizes are multiples of this, which also leaves each free block enough room for the list
// pointer stored inside it.
constexpr size_t kPoolGranularity = 16;
constexpr size_t kLargestPooledSize = 1024;
constexpr size_t kPoolChunkBytes = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolComponents = false;  // the sanitizer must see every free to catch stale use
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolComponents = false;
#else
constexpr bool kPoolComponents = true;
#endif
#else
constexpr bool kPoolComponents = true;
#endif

// Lives in the unused block itself, so the free list needs no memory of its own.
struct FreeBlock {
  FreeBlock* next;
};

struct SizeClassPool {
  FreeBlock* free = nullptr;
  std::vector<std::unique_ptr<std::byte[]>> chunks;

  // Pops the head of the free list, cutting a new chunk when the list is empty. For 48-byte blocks
  // a chunk yields 1365, with 16 bytes left over.
  void* Take(size_t blockSize) {
    if (!free) {
      chunks.push_back(std::make_unique<std::byte[]>(kPoolChunkBytes));
      std::byte* chunk = chunks.back().get();
      const size_t blocks = kPoolChunkBytes / blockSize;
      // Linked from the last block to the first, so a fresh chunk is handed out in rising address
      // order.
      for (size_t i = blocks; i-- > 0;) free = new (chunk + i * blockSize) FreeBlock{free};
    }
    FreeBlock* block = free;
    free = block->next;
    return block;
  }
  // The block becomes the head, so the next Take of this class reuses it. Chunks themselves are
  // not returned to the heap.
  void Give(void* memory) { free = new (memory) FreeBlock{free}; }
};

SizeClassPool& PoolFor(size_t roundedSize) {
  // Never destroyed: components may be freed during exit.
  static auto* pools = new SizeClassPool[kLargestPooledSize / kPoolGranularity + 1];
  // Indexed by size in steps of 16: 112 bytes uses pool 7, and the extra array element makes room
  // for 1024 at index 64.
  return pools[roundedSize / kPoolGranularity];
}

// 100 becomes 112, while 112 stays 112.
size_t RoundUp(size_t size) { return (size + kPoolGranularity - 1) / kPoolGranularity * kPoolGranularity; }

}  // namespace

void* Component::operator new(size_t size) {
  const size_t rounded = RoundUp(size);
  if (!kPoolComponents || rounded > kLargestPooledSize) return ::operator new(size);
  return PoolFor(rounded).Take(rounded);
}

// Must make the same choice as operator new from the same size. The virtual destructor ensures
// that deleting through a base pointer passes the size of the real type.
void Component::operator delete(void* memory, size_t size) {
  const size_t rounded = RoundUp(size);
  if (!kPoolComponents || rounded > kLargestPooledSize) return ::operator delete(memory);
  PoolFor(rounded).Give(memory);
}

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }
const std::string& Component::typeName() const { return type_->name; }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  World::Impl& world = *World::Current().impl_;
  if (enabled) {
    // On an inactive object only the flag changes.
    if (owner_->activeInHierarchy()) {
      // Awaken goes before Enable, as a component added switched off may not have had its Awake
      // yet.
      world.Awaken(*this);
      world.Enable(*this);
    }
  } else {
    world.Disable(*this);
  }
}

RoutineId Component::StartRoutine(Routine routine) { return World::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { World::Current().StopRoutine(id); }
void Component::StopAllRoutines() { World::Current().StopRoutinesOf(*this); }

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
  World::Current().Invoke(*this, std::move(name), delaySeconds, 0, std::move(call));
}
void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
  // The floor keeps a zero or negative repeat from becoming the 0 that Invoke passes for a single
  // call; it turns into 0.0001 seconds.
  World::Current().Invoke(*this, std::move(name), delaySeconds, std::max(repeatSeconds, 1e-4f), std::move(call));
}
void Component::CancelInvoke() { World::Current().CancelInvoke(*this, std::nullopt); }
void Component::CancelInvoke(std::string_view name) { World::Current().CancelInvoke(*this, name); }
bool Component::IsInvoking(std::string_view name) const { return World::Current().IsInvoking(*this, name); }

}  // namespace engine
