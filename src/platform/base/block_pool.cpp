#include "platform/base/block_pool.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A freed block is poisoned until it is handed out again, so a stale pointer into the
// pool is still caught in the sanitizer build.
#define RACE_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define RACE_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define RACE_POISON(block, size) ((void)(block), (void)(size))
#define RACE_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace engine {

BlockPool::BlockPool(std::size_t blockSize, std::size_t alignment, std::size_t blocksPerChunk)
    : alignment_(std::max(alignment, alignof(void*))), blocksPerChunk_(std::max<std::size_t>(blocksPerChunk, 1)) {
  // Every block must hold the free-list link and keep the next block aligned.
  const std::size_t size = std::max(blockSize, sizeof(void*));
  blockSize_ = (size + alignment_ - 1) / alignment_ * alignment_;
}

BlockPool::~BlockPool() {
  for (void* chunk : chunks_) {
    RACE_UNPOISON(chunk, blockSize_ * blocksPerChunk_);
    ::operator delete(chunk, std::align_val_t(alignment_));
  }
}

void BlockPool::AddChunk() {
  auto* chunk = static_cast<unsigned char*>(::operator new(blockSize_ * blocksPerChunk_, std::align_val_t(alignment_)));
  chunks_.push_back(chunk);
  // Linked from the back so blocks go out in address order.
  for (std::size_t i = blocksPerChunk_; i-- > 0;) {
    void* block = chunk + i * blockSize_;
    *static_cast<void**>(block) = free_;
    free_ = block;
    RACE_POISON(block, blockSize_);
  }
}

void* BlockPool::Take() {
  if (!free_) AddChunk();
  void* block = free_;
  RACE_UNPOISON(block, blockSize_);
  free_ = *static_cast<void**>(block);
  return block;
}

void BlockPool::Give(void* block) {
  if (!block) return;
  *static_cast<void**>(block) = free_;
  free_ = block;
  RACE_POISON(block, blockSize_);
}

}  // namespace engine
